# Painting through styles: one control body through the painter pipeline, cold and warm caches.
vuzedo_benchmark(NAME bench_style SOURCES ${CMAKE_CURRENT_LIST_DIR}/StyleBench.cpp
                 LIBS toolkit_style)
