# Run by CPack on the staged package tree, before it is packed
# (CPACK_PRE_BUILD_SCRIPTS): strips every ELF file in it as Debian's dh_strip
# does, also of the .comment and .note sections (compiler version strings
# that a program does not need). Working on the staged tree, it takes every
# program the package ships, wherever its install rule is.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(
    COMMAND "${CPACK_QOR_STRIP}" --remove-section=.comment --remove-section=.note "${file}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_QOR_STRIP} failed on ${file}")
  endif()
endforeach()
