folvane_bench(typing
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/typing.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_text quirel_story_editor)
if(TARGET bench_typing)
    target_compile_definitions(bench_typing PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
