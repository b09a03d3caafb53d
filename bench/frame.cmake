folvane_find_package(libxtst-dev PKGCONFIG xtst xtst)
folvane_bench(frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frame.cpp DEPS gui PkgConfig::xtst PkgConfig::x11)
target_compile_definitions(bench_frame PRIVATE FOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
