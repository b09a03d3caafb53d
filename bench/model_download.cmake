folvane_bench(model_download SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/model_download.cpp DEPS shell_ml)
