folvane_fuzz(library_item SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/library_item.cpp DEPS doc_format)
