vuzedo_fuzzer(NAME fuzz_settsize SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settsize.cpp
              LIBS toolkit_base)
vuzedo_fuzzer(NAME fuzz_stylesheet SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_stylesheet.cpp
              LIBS toolkit_style)
vuzedo_fuzzer(NAME fuzz_combo_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_combo_settings.cpp
              LIBS toolkit_controls)
vuzedo_fuzzer(NAME fuzz_combo_items SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_combo_items.cpp
              LIBS toolkit_controls)
vuzedo_fuzzer(NAME fuzz_form_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_form_layout.cpp
              LIBS toolkit_core)
