folvane_fuzz(font_tables SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/font_tables.cpp DEPS text_engine)
