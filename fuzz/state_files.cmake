folvane_fuzz(state_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/state_files.cpp DEPS shell)
