folvane_fuzz(idml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/idml.cpp DEPS layout_idml layout_epub)
