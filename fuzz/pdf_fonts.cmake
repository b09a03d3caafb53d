folvane_fuzz(pdf_fonts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pdf_fonts.cpp DEPS pdf_engine)
