folvane_bench(pointer_drag
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pointer_drag.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_pointer)
if(TARGET bench_pointer_drag)
    target_compile_definitions(bench_pointer_drag PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
