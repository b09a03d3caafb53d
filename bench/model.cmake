folvane_bench(model SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/model.cpp DEPS layout_model)
