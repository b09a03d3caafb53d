folvane_bench(styles_tab SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/styles_tab.cpp DEPS quirel_inspector)
if(TARGET bench_styles_tab)
    target_compile_definitions(bench_styles_tab PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
