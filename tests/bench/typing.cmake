# Choosing the key events of a number on keyboards of several layouts and lock states.
vuzedo_benchmark(NAME bench_typing SOURCES ${CMAKE_CURRENT_LIST_DIR}/TypingBench.cpp LIBS app)
