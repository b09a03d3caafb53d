folvane_bench(canvas_hit SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/canvas_hit.cpp DEPS quirel_canvas)
