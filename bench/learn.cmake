folvane_bench(learn SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/learn.cpp DEPS shell_learn quirel_guide_pictures)
target_compile_definitions(bench_learn PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
