# cmake -DSUBSETTER=pyftsubset -DFONT=collection -DTEXTS="a.xml;b.xml" -DRANGES=U+... -DOUT=file
#       -P SubsetFont.cmake
# Writes OUT: the first face of FONT cut down to the characters of the TEXTS and the RANGES (the
# digits, Latin letters and punctuation the game writes itself, in numbers, names and messages).
# The whole Chinese collection is megabytes; the game draws a few hundred of its characters.
set(characters "")
foreach(text ${TEXTS})
  file(READ "${text}" content)
  string(APPEND characters "${content}")
endforeach()
set(list_file "${OUT}.characters")
file(WRITE "${list_file}" "${characters}")
# FFTM is FontForge's build stamp, which the subsetter cannot cut and would warn about.
execute_process(
  COMMAND "${SUBSETTER}" "${FONT}" --font-number=0 "--text-file=${list_file}"
          "--unicodes=${RANGES}" --drop-tables+=FFTM "--output-file=${OUT}.tmp"
  RESULT_VARIABLE status)
file(REMOVE "${list_file}")
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "cutting the font ${FONT} down failed (${status})")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
