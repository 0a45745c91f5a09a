# The shared image lists as the main window draws from them: cells decoded on first use beside
# the whole sheets decoded at load (the way they were held before).
vuzedo_benchmark(NAME bench_imagelist SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageListBench.cpp
                 LIBS toolkit_base)
if(TARGET bench_imagelist)
    target_compile_definitions(bench_imagelist PRIVATE
                               VUZEDO_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
endif()
