folvane_bench(render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render.cpp DEPS layout_scene text_engine)
