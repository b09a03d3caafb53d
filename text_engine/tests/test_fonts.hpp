#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text_engine/font_collection.hpp"

namespace text_engine::testing {

// The folder holding the test fonts compiled from tests/fonts/*.ttx (once per process).
const std::string& compiled_fonts_dir();
std::string test_font(const std::string& name);  // "test_sans" -> its compiled path

// A collection of exactly these files, read as the installed-font list.
FontCollection collection_of(const std::vector<std::string>& paths);

// The collection of the machine's fonts, scanned once per test process.
FontCollection& system_collection();

// A minimal sfnt holding the given tables (tag text to bytes), directory sorted.
std::vector<std::uint8_t> build_sfnt(const std::map<std::string, std::vector<std::uint8_t>>& tables);

// Big-endian byte writers for building tables.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v);
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v);

}  // namespace text_engine::testing
