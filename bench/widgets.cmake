folvane_bench(widgets SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/widgets.cpp DEPS ui)
target_compile_definitions(bench_widgets PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
