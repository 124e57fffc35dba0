# Runs one fuzz target for SECONDS on a working corpus grown from SEEDS; fails on any crash,
# leak, sanitizer report or timeout, leaving the input that caused it in WORK/artifacts.
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
execute_process(
  COMMAND ${FUZZER} ${WORK}/corpus ${SEEDS}
    -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=65536
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/
  RESULT_VARIABLE code
  ERROR_VARIABLE report)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" executions "${report}")
message("${FUZZER}: ${executions}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the fuzz target failed (exit ${code}):\n${report}")
endif()
