folvane_bench(open
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/open.cpp ${CMAKE_CURRENT_SOURCE_DIR}/large_document.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_docx.cpp
    DEPS quirel_document)
if(TARGET bench_open)
    target_compile_definitions(bench_open PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
