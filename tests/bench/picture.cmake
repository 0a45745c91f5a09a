# The main window's stretched reader picture as its paints scale it: one copy kept per box size
# beside the picture scaled afresh on every paint (the way it was done before).
if(VUZEDO_BENCH)
    vuzedo_benchmark(NAME bench_picture SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureBench.cpp
                     LIBS toolkit_controls)
    target_compile_definitions(bench_picture PRIVATE VUZEDO_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
endif()
