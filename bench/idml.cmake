folvane_find_package(libfmt-dev CMAKE fmt)
folvane_bench(idml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/idml.cpp DEPS layout_idml archive fmt::fmt)
