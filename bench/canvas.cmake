folvane_bench(canvas SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/canvas.cpp DEPS canvas layout_samples)
target_compile_definitions(bench_canvas PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
