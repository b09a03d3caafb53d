folvane_bench(export SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/export.cpp DEPS quirel_export quirel_ink_plates)
