folvane_bench(paragraph_edits
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paragraph_edits.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_text)
if(TARGET bench_paragraph_edits)
    target_compile_definitions(bench_paragraph_edits PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
