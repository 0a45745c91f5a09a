# PNG decoding and Lanczos scaling beside peers from the system's packages (libspng, libpng,
# libswscale), which only this benchmark links, and the scaling of the shipped sprite sheets.
if(VUZEDO_BENCH)
    find_package(PNG REQUIRED)
    pkg_check_modules(GFX_PEERS REQUIRED IMPORTED_TARGET spng libswscale libavutil)
    vuzedo_benchmark(NAME bench_gfx SOURCES ${CMAKE_CURRENT_LIST_DIR}/GfxBench.cpp
                     LIBS platform toolkit_base PNG::PNG PkgConfig::GFX_PEERS)
    target_compile_definitions(bench_gfx PRIVATE VUZEDO_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
endif()
