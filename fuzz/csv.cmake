folvane_fuzz(csv SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/csv.cpp DEPS docimport)
