folvane_bench(history SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/history.cpp DEPS doc)
