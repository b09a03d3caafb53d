folvane_bench(page_commands
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/page_commands.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_handlers quirel_canvas)
if(TARGET bench_page_commands)
    target_compile_definitions(bench_page_commands PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
