folvane_bench(library SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/library.cpp DEPS layout_model doc_format)
