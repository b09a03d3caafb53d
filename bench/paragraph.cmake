folvane_bench(paragraph SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paragraph.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    DEPS text_engine)
if(TARGET bench_paragraph)
    target_compile_definitions(bench_paragraph PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
