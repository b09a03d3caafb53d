folvane_find_package(zlib1g-dev PKGCONFIG zlib zlib)
folvane_bench(novel_pdf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/novel_pdf.cpp ${CMAKE_CURRENT_SOURCE_DIR}/novel_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/novel_document.cpp
    DEPS pdf_engine compose layout_scene PkgConfig::zlib)
if(TARGET bench_novel_pdf)
    target_compile_definitions(bench_novel_pdf PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
