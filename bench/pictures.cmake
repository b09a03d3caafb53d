folvane_bench(pictures SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pictures.cpp DEPS image_import PkgConfig::jpeg)
