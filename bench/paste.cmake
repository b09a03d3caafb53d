folvane_bench(paste
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paste.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_commands)
if(TARGET bench_paste)
    target_compile_definitions(bench_paste PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
