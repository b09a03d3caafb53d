folvane_bench(ai_tools SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ai_tools.cpp DEPS quirel_ai)
