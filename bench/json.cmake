folvane_find_package(nlohmann-json3-dev CMAKE nlohmann_json)
folvane_bench(json SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/json.cpp DEPS base nlohmann_json::nlohmann_json)
