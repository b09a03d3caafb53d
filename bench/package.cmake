folvane_bench(package SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/package.cpp DEPS doc)
