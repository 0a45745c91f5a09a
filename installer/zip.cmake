# Packs the release folder as the portable zip: its files at the top of the archive.
# Run by the "portable" target: cmake -DRELEASE=<release folder> -DZIP=<file> -P zip.cmake
file(GLOB entries RELATIVE "${RELEASE}" "${RELEASE}/*")
list(SORT entries)
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip ${entries}
                WORKING_DIRECTORY "${RELEASE}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot pack ${RELEASE} into ${ZIP}")
endif()
