# Floating-point results that do not depend on the processor.
#
# The rules work on float positions with exact comparisons (a point on a line, a zero cross
# product, a touch exactly on a boundary). Each operation of IEEE single precision is exactly
# rounded on every processor we ship to, so one expression gives one answer everywhere, as long
# as the compiler evaluates it as written. The one thing a compiler does by default that breaks
# this is contraction: GCC on arm64 (and clang at -ffp-contract=on, the NDK's default) fuses
# `a * b + c` into one fused multiply-add, rounded once instead of twice. 0.1f * 10 - 1 is then
# 1.49e-08 instead of 0, and a cross product that is exactly zero on x86-64 is not on a phone.
# x86-64 without -mfma has no fused instruction, so there the flag changes nothing; on the
# phone, in the browser and in the arm64 build it keeps every result equal to the desktop's.
#
# It is set for every target of the project (rules, board, engine, tools, tests), not only for
# core/: the board turns touches into design units and the tools compute what the tests compare
# with, and a value computed two ways is exactly the fault this prevents.
add_compile_options(-ffp-contract=off)
