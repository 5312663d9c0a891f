# The windows' translations. translations/*.ts hold them (Chinese is the
# source language); lrelease compiles each into a .qm file, embedded in
# tavolin_gui under ":/i18n". lupdate and lrelease come from Debian's
# qt6-l10n-tools, which ships no CMake package, so they are found as programs.
# `cmake --build build --target update_translations` brings the .ts files up
# to date with the texts of the sources.
# Qt 6's own tools: /usr/bin/lupdate may be qtchooser's, which runs Qt 5's.
set(_tavolin_qt_bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
find_program(TAVOLIN_LRELEASE lrelease PATHS "${_tavolin_qt_bin}" /usr/lib/qt6/bin NO_DEFAULT_PATH REQUIRED)
find_program(TAVOLIN_LUPDATE lupdate PATHS "${_tavolin_qt_bin}" /usr/lib/qt6/bin NO_DEFAULT_PATH REQUIRED)

file(GLOB TAVOLIN_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/*.ts)
set(_tavolin_qm_dir ${CMAKE_BINARY_DIR}/i18n)
set(_tavolin_qm_files)
foreach(ts ${TAVOLIN_TS_FILES})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${_tavolin_qm_dir}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_tavolin_qm_dir}
    COMMAND ${TAVOLIN_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND _tavolin_qm_files ${qm})
endforeach()
if(_tavolin_qm_files)
  qt_add_resources(tavolin_gui tavolin_translations PREFIX /i18n BASE ${_tavolin_qm_dir}
                   FILES ${_tavolin_qm_files})
endif()

# The options every lupdate run uses: the test that checks the .ts files runs
# lupdate the same way.
# -I src: the sources include by their layer path (gui/..., core/...), and
# lupdate must find those headers to know the classes of the tr() calls.
set(TAVOLIN_LUPDATE_OPTIONS -silent -locations none -no-obsolete -source-language zh_CN -I src)
# The windows' sources, and the core's rules for its texts in parts, where
# the messages read back into their parts are marked.
set(TAVOLIN_LUPDATE_SOURCES src/gui src/core/text)
add_custom_target(update_translations
  COMMAND ${TAVOLIN_LUPDATE} ${TAVOLIN_LUPDATE_OPTIONS} ${TAVOLIN_LUPDATE_SOURCES} -ts ${TAVOLIN_TS_FILES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
