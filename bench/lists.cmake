folvane_bench(lists
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lists.cpp ${CMAKE_CURRENT_SOURCE_DIR}/book_document.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    DEPS quirel_lists)
if(TARGET bench_lists)
    target_compile_definitions(bench_lists PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
