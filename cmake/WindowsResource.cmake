# The Windows resource script of an executable: its icon and its version record, from the identity in
# cmake/VersionInfo.cmake (include that first). A Windows build adds the result to the target's sources.
function(vantello_windows_resource output icon file_name)
  set(VANTELLO_RC_ICON ${icon})
  set(VANTELLO_RC_FILE_NAME ${file_name})
  string(REPLACE "." "," VANTELLO_RC_VERSION_COMMAS ${PROJECT_VERSION})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../platform/windows/VersionInfo.rc.in ${output} @ONLY)
endfunction()
