folvane_bench(doc_format SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/doc_format.cpp ${CMAKE_CURRENT_SOURCE_DIR}/large_document.cpp
    DEPS doc_format)
