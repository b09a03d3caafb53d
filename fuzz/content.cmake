folvane_fuzz(content SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/content.cpp DEPS doc_format)
