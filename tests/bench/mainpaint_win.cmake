# A full paint of the program's main window under Wine, cold and warm (MainPaintBench_win.cpp):
# the window built in this process from the app library, with the program's own resources (its
# manifest makes it aware of the system DPI, as the program is), in a folder of its own beside a
# copy of the sprite sheets, where it also writes the settings it shows.
vuzedo_benchmark(NAME bench_mainpaint OWN_MAIN
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainPaintBench_win.cpp
                         ${CMAKE_SOURCE_DIR}/app/uCardSound_win.cpp
                         ${CMAKE_SOURCE_DIR}/app/uProbe_win.cpp ${CMAKE_SOURCE_DIR}/app/vuzedo.rc
                 LIBS app)
if(TARGET bench_mainpaint)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/app/vuzedo.rc PROPERTIES
        INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/app"
        OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/app/vuzedo.manifest;${CMAKE_SOURCE_DIR}/assets/icon/vuzedo.ico;${CMAKE_SOURCE_DIR}/assets/pictures/reader.png;${CMAKE_SOURCE_DIR}/assets/pictures/logo.png")
    vuzedo_link_style_sheets(bench_mainpaint)
    set(mainpaint_dir ${CMAKE_CURRENT_BINARY_DIR}/mainpaint)
    set_target_properties(bench_mainpaint PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${mainpaint_dir})
    target_compile_definitions(bench_mainpaint PRIVATE
                               VUZEDO_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/main/golden")
    get_property(resources_built GLOBAL PROPERTY VUZEDO_RESOURCES_BUILT)
    if(NOT IS_ABSOLUTE "${VUZEDO_RESOURCE_DIR}")
        add_dependencies(bench_mainpaint vuzedo_resources)
        add_custom_command(TARGET bench_mainpaint POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${resources_built}
                    ${mainpaint_dir}/${VUZEDO_RESOURCE_DIR}
            COMMENT "Sprite sheets beside bench_mainpaint")
    endif()
endif()
