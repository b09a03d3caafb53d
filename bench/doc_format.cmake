folvane_bench(doc_format SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/doc_format.cpp DEPS doc_format)
