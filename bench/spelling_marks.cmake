folvane_bench(spelling_marks
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/spelling_marks.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_spelling)
if(TARGET bench_spelling_marks)
    target_compile_definitions(bench_spelling_marks PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
