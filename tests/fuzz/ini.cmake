# Settings files are outside input: the INI reader and writer, and the integer rule of the values.
vuzedo_fuzzer(NAME fuzz_ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_ini.cpp LIBS platform)
