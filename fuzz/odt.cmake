folvane_fuzz(odt SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/odt.cpp DEPS docimport)
