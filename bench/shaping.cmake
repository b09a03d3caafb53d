folvane_bench(shaping SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/shaping.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    DEPS text_engine)
if(TARGET bench_shaping)
    target_compile_definitions(bench_shaping PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
