# The toolkit's sprite sheets (shared image lists) and the tray pictures go into the resource
# folder beside the program: build/<x>/app/<VUZEDO_RESOURCE_DIR>/. They are drawn by
# tools/assets/make_sprites.py; the generated files are kept in assets/resources/.
set(vuzedo_resource_files i16 i20 i24 i30 i32 i36 i48 i64 i80 i96 i128 tray.png)
if(IS_ABSOLUTE "${VUZEDO_RESOURCE_DIR}")
    set(vuzedo_resource_out "${VUZEDO_RESOURCE_DIR}")
else()
    set(vuzedo_resource_out "${CMAKE_BINARY_DIR}/app/${VUZEDO_RESOURCE_DIR}")
endif()
set(vuzedo_resource_outputs)
foreach(f ${vuzedo_resource_files})
    add_custom_command(OUTPUT ${vuzedo_resource_out}/${f}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${vuzedo_resource_out}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different
                               ${CMAKE_CURRENT_SOURCE_DIR}/resources/${f} ${vuzedo_resource_out}/${f}
                       DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/${f}
                       COMMENT "Resource ${f}")
    list(APPEND vuzedo_resource_outputs ${vuzedo_resource_out}/${f})
endforeach()
add_custom_target(vuzedo_resources ALL DEPENDS ${vuzedo_resource_outputs})
set_property(GLOBAL PROPERTY VUZEDO_RESOURCES_BUILT ${vuzedo_resource_out})
