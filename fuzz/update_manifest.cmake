folvane_fuzz(update_manifest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/update_manifest.cpp DEPS manifest_client)
