# Compiler settings, dependencies and the helpers every folder uses to declare its targets.

add_compile_options(-Wall -Wextra)

if(WIN32)
    # The product: plain Win32, UTF-16 throughout, statically linked so that only the .exe ships.
    add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
                            WINVER=0x0601)
    add_link_options(-static -static-libgcc -static-libstdc++)
    # Release: small rather than fast (a tray utility waits most of its life), every function and
    # datum in a section of its own so that the linker drops what nothing reaches. The program
    # itself is also stripped (app/CMakeLists.txt); test programs keep their symbols for
    # backtraces.
    set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
    set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
    add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
    add_link_options($<$<CONFIG:Release>:-Wl,--gc-sections>)
    # Sections on page boundaries in the file too, so that the image can be mapped from the file
    # as it is: Wine copies an image of 512-byte file alignment into private memory (1.2 MB of the
    # program's resident memory), Windows maps either kind from the file.
    add_link_options($<$<CONFIG:Release>:-Wl,--file-alignment,4096>)
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB REQUIRED)
    if(VUZEDO_TESTS)
        set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
        set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    if(VUZEDO_BENCH)
        # Google Benchmark from Debian's source package (scripts/install-deps puts it in
        # /usr/src/benchmark; Debian builds the library only for this machine), static, without
        # its own tests. Its version is given as Debian's rules give it (the package reads no git
        # tags). mingw-w64's g++ has std::regex and a steady clock: said here, since a cross
        # build can only compile its checks, not run them.
        if(NOT EXISTS /usr/src/benchmark/CMakeLists.txt)
            message(FATAL_ERROR "No Google Benchmark source in /usr/src/benchmark: "
                                "run scripts/install-deps")
        endif()
        foreach(off BENCHMARK_ENABLE_TESTING BENCHMARK_ENABLE_GTEST_TESTS BENCHMARK_ENABLE_INSTALL
                BENCHMARK_INSTALL_DOCS BENCHMARK_ENABLE_WERROR BUILD_SHARED_LIBS)
            set(${off} OFF CACHE BOOL "" FORCE)
        endforeach()
        set(GIT_VERSION 1.7.1)
        set(HAVE_STD_REGEX 1)
        set(HAVE_STEADY_CLOCK 1)
        # 1.7.1 asks for the computer's name in the narrow API only: built without UNICODE.
        get_directory_property(product_definitions COMPILE_DEFINITIONS)
        set(narrow_definitions ${product_definitions})
        list(REMOVE_ITEM narrow_definitions UNICODE _UNICODE)
        set_directory_properties(PROPERTIES COMPILE_DEFINITIONS "${narrow_definitions}")
        add_subdirectory(/usr/src/benchmark ${CMAKE_BINARY_DIR}/benchmark EXCLUDE_FROM_ALL)
        set_directory_properties(PROPERTIES COMPILE_DEFINITIONS "${product_definitions}")
    endif()
    # Windows test programs run under Wine; see tools/wine/.
    set(VUZEDO_WINE_STATE ${CMAKE_BINARY_DIR}/wine-state)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine/run ${VUZEDO_WINE_STATE})
else()
    find_package(ZLIB REQUIRED)
    find_package(PkgConfig REQUIRED)
    if(VUZEDO_TESTS)
        find_package(GTest REQUIRED)
    endif()
    if(VUZEDO_BENCH)
        find_package(benchmark REQUIRED)
    endif()
    if(VUZEDO_SANITIZE)
        add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                            -fno-sanitize-recover=undefined)
        add_link_options(-fsanitize=address,undefined)
    endif()
    if(VUZEDO_FUZZ)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            message(FATAL_ERROR "VUZEDO_FUZZ needs clang (CXX=clang++)")
        endif()
        # Instrument everything for coverage; only the fuzz programs link the libFuzzer main.
        add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
        add_link_options(-fsanitize=address,undefined)
    endif()
endif()

# A test that runs under Wine: it needs the "wine" fixture, and it shares that run's one desktop
# (foreground, focus, keyboard, mouse) with every other such test, so `ctest -j` runs them one at a
# time while native tests go on beside them.
function(vuzedo_on_wine_desktop name)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_desktop)
endfunction()

# vuzedo_test(NAME <name> SOURCES <files...> LIBS <targets...> [WINE] [LABELS <labels...>])
# One GoogleTest program, one ctest entry. Windows test programs run under Wine and share the
# private prefix and display that the "wine" fixture sets up for one ctest run.
function(vuzedo_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
    if(NOT VUZEDO_TESTS)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
    if(WIN32)
        vuzedo_on_wine_desktop(${T_NAME})
    endif()
    if(T_PROPERTIES)
        set_tests_properties(${T_NAME} PROPERTIES ${T_PROPERTIES})
    endif()
endfunction()

# vuzedo_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...>): a libFuzzer program.
function(vuzedo_fuzzer)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT VUZEDO_FUZZ)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
endfunction()

# vuzedo_benchmark(NAME <name> SOURCES <files...> LIBS <targets...> [OWN_MAIN]): a Google
# Benchmark program; with OWN_MAIN its sources bring their own main().
function(vuzedo_benchmark)
    cmake_parse_arguments(B "OWN_MAIN" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT VUZEDO_BENCH)
        return()
    endif()
    add_executable(${B_NAME} ${B_SOURCES})
    if(B_OWN_MAIN)
        target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
    else()
        target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark_main)
    endif()
endfunction()

# Picks the folder's sources by name: Foo.cpp builds everywhere, Foo_win.cpp only for Windows,
# Foo_posix.cpp only elsewhere. Several people add units to a folder at once; nobody edits a list.
function(vuzedo_sources_by_platform out pattern)
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    set(picked)
    foreach(f ${all})
        if(f MATCHES "_win(Test)?\\.cpp$")
            if(WIN32)
                list(APPEND picked ${f})
            endif()
        elseif(f MATCHES "_posix(Test)?\\.cpp$")
            if(NOT WIN32)
                list(APPEND picked ${f})
            endif()
        else()
            list(APPEND picked ${f})
        endif()
    endforeach()
    set(${out} ${picked} PARENT_SCOPE)
endfunction()

# vuzedo_library(<name> [EXCLUDE files...] [DEPS targets...]): a static library of the folder's units.
function(vuzedo_library name)
    cmake_parse_arguments(L "" "" "EXCLUDE;DEPS" ${ARGN})
    vuzedo_sources_by_platform(sources "*.cpp")
    foreach(x ${L_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
    endforeach()
    if(NOT sources)
        return()  # a layer that has no units yet
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# vuzedo_test_folder(PREFIX <p> LIBS <targets...>): every FooTest.cpp of the folder becomes the test
# program <p>_foo_test (FooTest_win.cpp and FooTest_posix.cpp by platform, as above).
function(vuzedo_test_folder)
    cmake_parse_arguments(F "" "PREFIX" "LIBS" ${ARGN})
    vuzedo_sources_by_platform(tests "*Test*.cpp")
    foreach(t ${tests})
        get_filename_component(stem ${t} NAME_WE)
        string(REGEX REPLACE "Test(_win|_posix)?$" "" unit ${stem})
        string(TOLOWER ${unit} unit)
        vuzedo_test(NAME ${F_PREFIX}_${unit}_test SOURCES ${t} LIBS ${F_LIBS})
    endforeach()
endfunction()
