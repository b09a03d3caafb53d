#include "text_engine/tests/test_fonts.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/tests/temp_dir.hpp"

namespace text_engine::testing {

const std::string& compiled_fonts_dir() {
    // Taken away with the fonts when the tests end.
    static const base::testing::TempDir folder("folvane-test-fonts");
    static const std::string dir = [] {
        std::string made = folder.path.string();
        std::string sources = std::string(FOLVANE_SOURCE_DIR) + "/text_engine/tests/fonts";
        std::string command =
            "/usr/bin/python3 -m fontTools.ttx -q -d '" + made + "' '" + sources + "'/*.ttx";
        if (made.empty() || std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "compiling the test fonts failed: " << command;
        }
        return made;
    }();
    return dir;
}

std::string test_font(const std::string& name) {
    return compiled_fonts_dir() + "/" + name + ".ttf";
}

FontCollection collection_of(const std::vector<std::string>& paths) {
    FontScanInput input;
    input.listed = std::vector<ListedFace>{};
    for (const auto& p : paths) input.listed->push_back(ListedFace{p, 0, std::nullopt, nullptr});
    return scan_fonts(std::move(input));
}

FontCollection& system_collection() {
    static FontCollection collection = scan_system_fonts();
    return collection;
}

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

std::vector<std::uint8_t> build_sfnt(const std::map<std::string, std::vector<std::uint8_t>>& tables) {
    std::vector<std::uint8_t> out;
    put_u32(out, 0x00010000);
    put_u16(out, static_cast<std::uint32_t>(tables.size()));
    put_u16(out, 0);
    put_u16(out, 0);
    put_u16(out, 0);
    std::size_t offset = 12 + 16 * tables.size();
    std::vector<std::uint8_t> body;
    for (const auto& [tag, bytes] : tables) {
        for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
        put_u32(out, 0);
        put_u32(out, static_cast<std::uint32_t>(offset + body.size()));
        put_u32(out, static_cast<std::uint32_t>(bytes.size()));
        body.insert(body.end(), bytes.begin(), bytes.end());
        while (body.size() % 4 != 0) body.push_back(0);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace text_engine::testing
