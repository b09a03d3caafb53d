folvane_bench(print_check SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/print_check.cpp DEPS quirel_print_check)
