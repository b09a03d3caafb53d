folvane_fuzz(pdf_parser SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pdf_parser.cpp DEPS pdf_engine)
