folvane_fuzz(markdown SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/markdown.cpp DEPS docimport)
