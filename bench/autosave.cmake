folvane_bench(autosave
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/autosave.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_saving)
if(TARGET bench_autosave)
    target_compile_definitions(bench_autosave PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
