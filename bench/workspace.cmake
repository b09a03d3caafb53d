folvane_bench(workspace SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/workspace.cpp DEPS quirel_window)
target_compile_definitions(bench_workspace PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
