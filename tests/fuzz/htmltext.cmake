# The text engine's parsers of outside input: the markup parse and the layout of any text.
vuzedo_fuzzer(NAME fuzz_markup SOURCES ${CMAKE_CURRENT_LIST_DIR}/htmltext/FuzzMarkup.cpp
              LIBS htmltext)
vuzedo_fuzzer(NAME fuzz_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/htmltext/FuzzLayout.cpp
              LIBS htmltext)
