# The update server's answer is outside input: its reading, the comparison and the address test.
vuzedo_fuzzer(NAME fuzz_update
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_update.cpp ${CMAKE_SOURCE_DIR}/app/uUpdate.cpp
              LIBS platform)
