folvane_bench(shell_search SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/shell_search.cpp DEPS shell)
