folvane_fuzz(codex_settings SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/codex_settings.cpp DEPS ai_bridge)
