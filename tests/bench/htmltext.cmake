# The text engine: parse, break analysis and layout of a long marked-up text, and the break
# analysis next to libunibreak's (Debian's libunibreak-dev, used only here).
if(VUZEDO_BENCH)
    pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
    vuzedo_benchmark(NAME bench_htmltext SOURCES ${CMAKE_CURRENT_LIST_DIR}/htmltext/BenchHtmlText.cpp
                     LIBS htmltext PkgConfig::UNIBREAK)
endif()
