folvane_fuzz(webarchive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/webarchive.cpp DEPS docimport)
