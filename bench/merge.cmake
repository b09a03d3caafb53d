folvane_bench(merge SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/merge.cpp DEPS quirel_extras)
