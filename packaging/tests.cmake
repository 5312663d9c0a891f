# Checks of the packaging files, registered with CTest. The desktop
# validators run when they are installed and report "skipped" otherwise.
set(checks ${CMAKE_SOURCE_DIR}/tests/packaging)

add_test(NAME packaging.manual_pages
         COMMAND bash ${checks}/validate.sh man ${TAVOLIN_MAN_FILES})
add_test(NAME packaging.analyze_options_documented
         COMMAND bash ${checks}/options_documented.sh $<TARGET_FILE:tavolin-analyze>
                 ${CMAKE_CURRENT_SOURCE_DIR}/man/tavolin-analyze.1.in
                 ${CMAKE_CURRENT_SOURCE_DIR}/completion/tavolin-analyze)
add_test(NAME packaging.bash_completion
         COMMAND bash ${checks}/completion.sh ${CMAKE_CURRENT_SOURCE_DIR}/completion/tavolin-analyze)
add_test(NAME packaging.debian_sources
         COMMAND bash ${checks}/debian.sh ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION}
                 ${TAVOLIN_RELEASE_DATE} ${gen}/${TAVOLIN_APP_ID}.metainfo.xml
                 ${gen}/${TAVOLIN_APP_ID}.desktop)
set(skippable packaging.manual_pages)

if(TARGET tavolin)
  add_test(NAME packaging.desktop_entry
           COMMAND bash ${checks}/validate.sh desktop ${gen}/${TAVOLIN_APP_ID}.desktop)
  add_test(NAME packaging.metainfo
           COMMAND bash ${checks}/validate.sh metainfo ${gen}/${TAVOLIN_APP_ID}.metainfo.xml)
  add_test(NAME packaging.mime_type
           COMMAND bash ${checks}/validate.sh mime ${CMAKE_CURRENT_SOURCE_DIR}/tavolin-mime.xml)
  add_test(NAME packaging.tavolin_options_documented
           COMMAND bash ${checks}/options_documented.sh $<TARGET_FILE:tavolin>
                   ${CMAKE_CURRENT_SOURCE_DIR}/man/tavolin.1.in)
  add_test(NAME packaging.install_tree
           COMMAND bash ${checks}/install_tree.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                   ${TAVOLIN_APP_ID})
  list(APPEND skippable packaging.desktop_entry packaging.metainfo packaging.mime_type)
endif()
set_tests_properties(${skippable} PROPERTIES SKIP_RETURN_CODE 77)

# The Qt test of the MIME type, the icon and the examples folder reads the
# packaging sources and renders the SVG icon.
if(TARGET test_desktop_integration)
  target_link_libraries(test_desktop_integration PRIVATE Qt6::Svg)
  target_compile_definitions(test_desktop_integration PRIVATE
    TAVOLIN_PACKAGING_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
endif()
