folvane_find_package(libxtst-dev PKGCONFIG xtst xtst)
folvane_bench(editor_window_pointer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/editor_window_pointer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS quirel_startup PkgConfig::xtst PkgConfig::x11)
if(TARGET bench_editor_window_pointer)
    target_compile_definitions(bench_editor_window_pointer PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # The program's own allocator, as the user runs it.
    if(TARGET quirel_allocator)
        target_link_libraries(bench_editor_window_pointer PRIVATE quirel_allocator)
    endif()
endif()
