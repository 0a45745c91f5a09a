# Card answers and identifier texts through TCardReader's response handling and formats.
vuzedo_fuzzer(NAME fuzz_card_response SOURCES ${CMAKE_SOURCE_DIR}/tests/card/FuzzCardResponse.cpp
              LIBS card)
