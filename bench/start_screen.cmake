folvane_bench(start_screen SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/start_screen.cpp DEPS shell_home layout_samples)
target_compile_definitions(bench_start_screen PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
