folvane_bench(text_commands
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_commands.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_handlers)
if(TARGET bench_text_commands)
    target_compile_definitions(bench_text_commands PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
