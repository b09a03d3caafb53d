folvane_bench(screen_colour SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/screen_colour.cpp DEPS color_management)
