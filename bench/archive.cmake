# libzip's CMake package wants its command-line tools as well; pkg-config needs only the library.
folvane_find_package(libzip-dev PKGCONFIG libzip libzip)
folvane_find_package(libzstd-dev PKGCONFIG libzstd libzstd)
folvane_bench(archive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive.cpp DEPS archive PkgConfig::libzip PkgConfig::libzstd)
