# Lists the images in ICO with icotool and compares them with SIZES, in order,
# each of which must be 32 bits deep.
execute_process(COMMAND ${ICOTOOL} --list ${ICO}
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "icotool could not read ${ICO}")
endif()
string(REGEX MATCHALL "--width=[0-9]+ --height=[0-9]+ --bit-depth=[0-9]+" entries "${listing}")
set(found "")
foreach(entry ${entries})
  string(REGEX REPLACE "--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+)"
    "\\1x\\2@\\3" image "${entry}")
  list(APPEND found ${image})
endforeach()
set(expected "")
foreach(size ${SIZES})
  list(APPEND expected ${size}x${size}@32)
endforeach()
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "${ICO} holds ${found}; expected ${expected}")
endif()
