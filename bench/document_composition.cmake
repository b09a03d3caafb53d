folvane_bench(document_composition
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_composition.cpp ${CMAKE_CURRENT_SOURCE_DIR}/book_document.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    DEPS compose)
if(TARGET bench_document_composition)
    target_compile_definitions(bench_document_composition PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
