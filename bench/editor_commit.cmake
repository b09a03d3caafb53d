folvane_bench(editor_commit
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/editor_commit.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_editor)
if(TARGET bench_editor_commit)
    target_compile_definitions(bench_editor_commit PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
