folvane_bench(compose SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/compose.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS compose)
if(TARGET bench_compose)
    target_compile_definitions(bench_compose PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
