folvane_fuzz(html SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/html.cpp DEPS docimport)
