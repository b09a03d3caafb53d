folvane_bench(canvas_input
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/canvas_input.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_handlers)
if(TARGET bench_canvas_input)
    target_compile_definitions(bench_canvas_input PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
