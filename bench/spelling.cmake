folvane_bench(spelling SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/spelling.cpp DEPS shell)
