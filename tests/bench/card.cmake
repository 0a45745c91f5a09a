# One card poll (presence, then the chip identifier) against a private pcscd with the vpcd reader.
if(NOT WIN32 AND TARGET card_pcsc_harness)
    vuzedo_benchmark(NAME bench_card SOURCES ${CMAKE_SOURCE_DIR}/tests/card/CardPollBench_posix.cpp
                     LIBS card_pcsc_harness)
endif()
