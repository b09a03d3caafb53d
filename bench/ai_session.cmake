folvane_bench(ai_session SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ai_session.cpp DEPS shell_ai)
