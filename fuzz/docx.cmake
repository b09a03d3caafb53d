folvane_fuzz(docx SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/docx.cpp DEPS docimport)
