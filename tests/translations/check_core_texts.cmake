# The core's templates against the windows' table of them: every string
# literal the core passes to Tr (src/core) must be marked for translation in
# src/gui/common/core_texts.cpp, and the table must hold nothing else, so that
# no core text reaches an English window untranslated.
#   cmake -DSOURCE_DIR=<repository> -P check_core_texts.cmake
function(literals out regex)
  set(all)
  foreach(f ${ARGN})
    file(READ "${f}" text)
    string(REGEX MATCHALL "${regex}\"[^\"]*\"" found "${text}")
    foreach(m IN LISTS found)
      string(REGEX REPLACE "^.*\"([^\"]*)\"$" "\\1" m "${m}")
      list(APPEND all "${m}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES all)
  list(SORT all)
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE core_sources "${SOURCE_DIR}/src/core/*.cpp" "${SOURCE_DIR}/src/core/*.h")
literals(core "[^A-Za-z0-9_]Tr\\(" ${core_sources})
literals(gui "QT_TRANSLATE_NOOP\\(\"CoreTexts\", " "${SOURCE_DIR}/src/gui/common/core_texts.cpp")
list(LENGTH core n)
if(n EQUAL 0)
  message(FATAL_ERROR "no templates found in the core's sources")
endif()
set(missing ${core})
list(REMOVE_ITEM missing ${gui})
set(extra ${gui})
list(REMOVE_ITEM extra ${core})
if(missing OR extra)
  message(FATAL_ERROR "core_texts.cpp is not the core's list of templates.\n"
                      "Not marked there: ${missing}\nNot in the core: ${extra}")
endif()
message(STATUS "${n} templates of the core, each marked for translation")
