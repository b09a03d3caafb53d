folvane_find_package(zlib1g-dev PKGCONFIG zlib zlib)
folvane_bench(novel_pdf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/novel_pdf.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_pdf_job.cpp
    DEPS pdf_engine compose layout_scene PkgConfig::zlib)
if(TARGET bench_novel_pdf)
    target_compile_definitions(bench_novel_pdf PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # The same job as one whole process from the Markdown file, for bench/compare-pdftex.
    add_executable(novel_to_pdf ${CMAKE_CURRENT_SOURCE_DIR}/novel_to_pdf.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_pdf_job.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp)
    target_compile_options(novel_to_pdf PRIVATE ${FOLVANE_WARNINGS})
    target_compile_definitions(novel_to_pdf PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_libraries(novel_to_pdf PRIVATE pdf_engine compose layout_scene bench_main)
    # jemalloc, as the program runs, with the export job's own settings.
    if(TARGET quirel_allocator)
        target_sources(novel_to_pdf PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/export_allocator.cpp)
        target_link_libraries(novel_to_pdf PRIVATE PkgConfig::jemalloc)
    endif()
endif()
