#include "quirel_app/editor/look/screen_colours.hpp"

#include <algorithm>
#include <charconv>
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

ui::Hsla hex_to_hsla(std::string_view text) {
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    return ui::to_hsla(gui::rgb(read_hex(text).value_or(kFallbackLayerColour)));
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
