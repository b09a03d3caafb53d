folvane_fuzz(bridge_frames SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bridge_frames.cpp DEPS ai_bridge)
