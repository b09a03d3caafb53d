# Project-wide helpers: every library, test binary, benchmark and fuzz target is declared through these.

# A build without tests and benchmarks (what `./run` makes) may use only what packages.txt installs.
file(STRINGS "${CMAKE_SOURCE_DIR}/scripts/packages.txt" FOLVANE_DEB_PACKAGES REGEX "^[^#]")
if(FOLVANE_TESTS OR FOLVANE_BENCH OR FOLVANE_FUZZ)
    file(STRINGS "${CMAKE_SOURCE_DIR}/scripts/packages-test.txt" _folvane_test_packages REGEX "^[^#]")
    list(APPEND FOLVANE_DEB_PACKAGES ${_folvane_test_packages})
endif()

# folvane_find_package(<debian-package> PKGCONFIG <target> <module...>)
# folvane_find_package(<debian-package> CMAKE <package> [args...])
# folvane_find_package(<debian-package> LIBRARY <target> <library> <header>): imported as Folvane::<target>
# folvane_find_package(<debian-package> SOURCES)
# Refuses a library whose Debian package bootstrap would not install.
# A macro, so that the variables find modules set reach the caller.
macro(folvane_find_package _ffp_deb _ffp_kind)
    list(FIND FOLVANE_DEB_PACKAGES "${_ffp_deb}" _ffp_index)
    if(_ffp_index EQUAL -1)
        message(FATAL_ERROR "${_ffp_deb} is used by the build but missing from scripts/packages.txt "
            "(or from packages-test.txt, for what only the tests and benchmarks use)")
    endif()
    set(_ffp_args ${ARGN})
    if("${_ffp_kind}" STREQUAL "PKGCONFIG")
        list(POP_FRONT _ffp_args _ffp_target)
        if(NOT TARGET PkgConfig::${_ffp_target})
            pkg_check_modules(${_ffp_target} REQUIRED IMPORTED_TARGET GLOBAL ${_ffp_args})
        endif()
    elseif("${_ffp_kind}" STREQUAL "CMAKE")
        find_package(${_ffp_args} REQUIRED)
    elseif("${_ffp_kind}" STREQUAL "LIBRARY")
        # For libraries with neither pkg-config nor CMake files: LIBRARY <target> <library> <header>.
        list(POP_FRONT _ffp_args _ffp_target _ffp_library _ffp_header)
        if(NOT TARGET Folvane::${_ffp_target})
            find_library(FOLVANE_${_ffp_target}_LIBRARY ${_ffp_library} REQUIRED)
            find_path(FOLVANE_${_ffp_target}_INCLUDE ${_ffp_header} REQUIRED)
            add_library(Folvane::${_ffp_target} INTERFACE IMPORTED GLOBAL)
            target_link_libraries(Folvane::${_ffp_target} INTERFACE ${FOLVANE_${_ffp_target}_LIBRARY})
            target_include_directories(Folvane::${_ffp_target} SYSTEM INTERFACE ${FOLVANE_${_ffp_target}_INCLUDE})
        endif()
    elseif("${_ffp_kind}" STREQUAL "SOURCES")
        # Only sources or data files; the caller locates them.
    else()
        message(FATAL_ERROR "folvane_find_package: unknown kind ${_ffp_kind}")
    endif()
endmacro()

set(FOLVANE_WARNINGS -Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 reports false overlaps and overflows inside std::string and std::vector at -O3
    # (GCC bugs 105329 and 106199), and "may be used uninitialized" for the inactive members of a
    # std::variant built from a temporary (GCC bug 80635); -Wuninitialized still stands.
    list(APPEND FOLVANE_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-maybe-uninitialized)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # libstdc++ 12's std::stable_sort calls get_temporary_buffer, which clang flags as deprecated.
    list(APPEND FOLVANE_WARNINGS -Wno-deprecated-declarations)
endif()

# folvane_library(<name> SOURCES ... [DEPS ...])
function(folvane_library name)
    cmake_parse_arguments(arg "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${FOLVANE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${arg_DEPS})
endfunction()

# folvane_tests(<label> SOURCES ... DEPS ...): one gtest binary carrying the folder's ctest label.
function(folvane_tests label)
    if(NOT FOLVANE_TESTS)
        return()
    endif()
    cmake_parse_arguments(arg "" "NAME" "SOURCES;DEPS" ${ARGN})
    # NAME gives a binary of its own to a library whose tests share another's label.
    if(arg_NAME)
        set(exe ${arg_NAME}_tests)
    else()
        set(exe ${label}_tests)
    endif()
    add_executable(${exe} ${arg_SOURCES})
    target_compile_options(${exe} PRIVATE ${FOLVANE_WARNINGS})
    target_compile_definitions(${exe} PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_libraries(${exe} PRIVATE ${arg_DEPS} GTest::gmock GTest::gtest_main)
    # A sanitized build runs several times slower: its heaviest tests (random edits in a book, typing in a
    # long document) took 20 s to 290 s a run beside a parallel build, so five minutes is no bound there.
    if(FOLVANE_SANITIZE)
        set(timeout 900)
    else()
        set(timeout 300)
    endif()
    gtest_discover_tests(${exe} PROPERTIES LABELS ${label} TIMEOUT ${timeout} DISCOVERY_TIMEOUT 60)
endfunction()

# folvane_bench(<name> SOURCES ... DEPS ...): a Google Benchmark binary bench_<name>.
function(folvane_bench name)
    if(NOT FOLVANE_BENCH)
        return()
    endif()
    cmake_parse_arguments(arg "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(bench_${name} ${arg_SOURCES})
    target_compile_options(bench_${name} PRIVATE ${FOLVANE_WARNINGS})
    target_link_libraries(bench_${name} PRIVATE ${arg_DEPS} bench_main)
    set_property(GLOBAL APPEND PROPERTY FOLVANE_BENCHES bench_${name})
endfunction()

# folvane_fuzz(<name> SOURCES ... DEPS ...): a libFuzzer target fuzz_<name>, built with -DFOLVANE_FUZZ=ON.
function(folvane_fuzz name)
    if(NOT FOLVANE_FUZZ)
        return()
    endif()
    cmake_parse_arguments(arg "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(fuzz_${name} ${arg_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${arg_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
