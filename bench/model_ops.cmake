folvane_bench(model_ops SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/model_ops.cpp DEPS layout_model)
