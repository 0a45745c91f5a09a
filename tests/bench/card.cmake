# One card poll (presence, then the chip identifier) against a private pcscd with the vpcd reader.
if(NOT WIN32 AND TARGET card_pcsc_harness)
    vuzedo_benchmark(NAME bench_card SOURCES ${CMAKE_SOURCE_DIR}/tests/card/CardPollBench_posix.cpp
                     LIBS card_pcsc_harness)
    # A measured program beside it: from a card laid to its first key with the timer alone and
    # with the reader watcher, and the idle cost of both (takes about six minutes).
    if(VUZEDO_BENCH)
        add_executable(bench_card_watch ${CMAKE_SOURCE_DIR}/tests/card/CardWatchBench_posix.cpp)
        target_link_libraries(bench_card_watch PRIVATE card_pcsc_harness app)
    endif()
endif()
