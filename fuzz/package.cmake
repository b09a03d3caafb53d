folvane_fuzz(package SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/package.cpp DEPS doc)
