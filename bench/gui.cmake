folvane_bench(gui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gui.cpp DEPS gui)
target_compile_definitions(bench_gui PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
