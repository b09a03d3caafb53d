#include "quirel_app/editor/look/screen_colours.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace quirel_app::editor {

namespace model = layout::model;

namespace {

constexpr std::uint32_t kFallbackLayerColour = 0x4f7cff;

std::optional<std::uint32_t> read_hex(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Hsla hex_to_hsla(std::string_view text) {
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const std::uint32_t value = read_hex(text).value_or(kFallbackLayerColour);
    const float r = static_cast<float>((value >> 16) & 0xff) / 255.0f;
    const float g = static_cast<float>((value >> 8) & 0xff) / 255.0f;
    const float b = static_cast<float>(value & 0xff) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float l = (max + min) / 2.0f;
    const float d = max - min;
    float s = 0.0f;
    if (l != 0.0f && l != 1.0f) s = l < 0.5f ? d / (2.0f * l) : d / (2.0f - 2.0f * l);
    float h = 0.0f;
    if (d != 0.0f) {
        if (max == r) {
            h = std::fmod((g - b) / d, 6.0f);
            if (h < 0.0f) h += 6.0f;
            h /= 6.0f;
        } else if (max == g) {
            h = ((b - r) / d + 2.0f) / 6.0f;
        } else {
            h = ((r - g) / d + 4.0f) / 6.0f;
        }
    }
    return {h, s, l, 1.0f};
}

std::optional<std::string> InkNames::next() {
    while (true) {
        const std::vector<model::Swatch>* list = nullptr;
        if (group_ == 0) {
            list = &book_->swatches;
        } else if (group_ - 1 < book_->groups.size()) {
            list = &book_->groups[group_ - 1].swatches;
        } else {
            return std::nullopt;
        }
        if (swatch_ >= list->size()) {
            ++group_;
            swatch_ = 0;
            continue;
        }
        const model::Swatch& swatch = (*list)[swatch_++];
        if (const auto* spot = std::get_if<model::Spot>(&swatch.color)) return spot->name;
    }
}

std::vector<doc_format::Saved> saved_gradients(const model::Document& document) {
    std::vector<doc_format::Saved> out;
    const base::json::Value* entry = document.extra.find("gradientSwatches");
    if (!entry || !entry->is_array()) return out;
    const auto items = entry->items();
    const std::size_t count = std::min(items.size(), kMostSavedGradients);
    for (std::size_t i = 0; i < count; ++i) {
        if (auto saved = doc_format::saved_gradient_from_json(items[i])) out.push_back(std::move(*saved));
    }
    return out;
}

}  // namespace quirel_app::editor
