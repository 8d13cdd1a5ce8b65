# Lists the images in ICO with icotool: the seven sizes of the program's icon, largest first, each
# 32 bits deep (so with an alpha channel).
set(expected 256x256@32 128x128@32 96x96@32 64x64@32 48x48@32 32x32@32 16x16@32)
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
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "${ICO} holds ${found}; expected ${expected}")
endif()
