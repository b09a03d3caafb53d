folvane_bench(import SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/import.cpp DEPS docimport)
if(TARGET bench_import)
    target_compile_definitions(bench_import PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
