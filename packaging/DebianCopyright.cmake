# qor_debian_copyright(LICENSE OUTPUT): writes Debian's machine-readable
# copyright file from the project's LICENSE, so the licence text lives in one
# place. The copyright holder comes from LICENSE's "Copyright (c)" line; the
# licence body (from "Permission is hereby granted") is indented one blank,
# empty lines written as " .", as the format wants.
function(qor_debian_copyright license output)
  file(READ ${license} text)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${text}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "${license} has no \"Copyright (c)\" line")
  endif()
  set(QOR_COPYRIGHT "${CMAKE_MATCH_1}")

  string(FIND "${text}" "Permission is hereby granted" body_start)
  if(body_start LESS 0)
    message(FATAL_ERROR "${license} is not the MIT licence text")
  endif()
  string(SUBSTRING "${text}" ${body_start} -1 body)
  string(STRIP "${body}" body)
  string(REGEX REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body " ${body}")
  set(QOR_LICENSE_TEXT "${body}")

  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/copyright.in ${output} @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license})
endfunction()
