folvane_fuzz(rtf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rtf.cpp DEPS docimport)
