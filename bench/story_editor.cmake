folvane_bench(story_editor
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/story_editor.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_handlers)
if(TARGET bench_story_editor)
    target_compile_definitions(bench_story_editor PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
