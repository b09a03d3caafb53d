folvane_bench(canvas_overlay SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/canvas_overlay.cpp DEPS quirel_overlay)
target_compile_definitions(bench_canvas_overlay PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
