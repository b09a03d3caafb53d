folvane_fuzz(archive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive.cpp DEPS archive)
