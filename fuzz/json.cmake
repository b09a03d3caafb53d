folvane_fuzz(json SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/json.cpp DEPS base)
