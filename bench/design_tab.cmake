folvane_bench(design_tab SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/design_tab.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_design)
if(TARGET bench_design_tab)
    target_compile_definitions(bench_design_tab PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
