folvane_find_package(zlib1g-dev PKGCONFIG zlib zlib)
folvane_bench(pdf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pdf.cpp DEPS pdf_engine PkgConfig::zlib)
