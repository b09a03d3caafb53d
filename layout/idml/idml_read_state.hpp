#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/model/document.hpp"

namespace layout::idml {

// A text frame that names a story, with what threads it.
struct TextFrameLink {
    std::string story;
    std::optional<std::string> previous;
    std::uint64_t item = 0;
    std::optional<std::string> self_id;
};

struct CharStyleFont {
    std::uint16_t weight = 400;
    bool italic = false;
};

// What the part readers of one import share; only `document` outlives the read.
struct IdmlReadState {
    layout::model::Document document;
    std::vector<TextFrameLink> frame_links;
    std::unordered_map<std::string, std::optional<std::uint64_t>> colour_ids;
    std::unordered_map<std::string, std::uint64_t> template_ids;
    std::unordered_map<std::string, std::uint64_t> story_ids;
    std::unordered_map<std::string, CharStyleFont> char_style_fonts;
    std::uint64_t item_count = 0;
    std::uint64_t default_layer = 0;
};

inline constexpr std::size_t kIdLength = 200;

}  // namespace layout::idml
