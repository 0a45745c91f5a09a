# The combo box's data work: filtering and matching a typed word, IndexOf, opening the drop-down.
vuzedo_benchmark(NAME bench_combo SOURCES ${CMAKE_CURRENT_LIST_DIR}/ComboBench.cpp
                 LIBS toolkit_controls)
