folvane_fuzz(pictures SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pictures.cpp DEPS image_import)
