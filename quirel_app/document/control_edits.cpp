#include "quirel_app/document/control_edits.hpp"

#include <algorithm>
#include <cmath>

namespace quirel_app::document {

namespace {

namespace model = layout::model;

constexpr std::size_t border_index = 2;

model::ParaRule& extras_entry(ExtrasEntries& entries, std::size_t index) {
    std::optional<model::ParaRule>& entry = entries[index];
    if (!entry)
        entry = model::ParaRule{
            .on = false,
            .color = model::Color{model::Process{model::Cmyk{0.0f, 0.0f, 0.0f, 1.0f}}},
            .weight = 1.0,
            .offset = index == border_index ? 4.0 : 2.0,
        };
    return *entry;
}

float percent_fraction(double percent) {
    return static_cast<float>(std::clamp(percent / 100.0, 0.0, 1.0));
}

}  // namespace

void set_cell_alignment(model::Cell& cell, model::Align align) {
    for (model::Para& para : cell.paragraphs) para.props->align = align;
}

std::uint16_t set_cell_bold(model::Cell& cell, bool bold) {
    const std::uint16_t weight = bold ? 700 : 400;
    for (model::Para& para : cell.paragraphs) {
        if (para.runs.empty()) para.runs.emplace_back();
        for (model::Run& run : para.runs) {
            std::optional<model::FontRequest>& font = run.props->font;
            if (font)
                font->weight = weight;
            else
                font = model::FontRequest{.family = "Arial", .weight = weight, .italic = false, .width = 100};
        }
    }
    return weight;
}

void apply_fade_setter(model::Item& item, const FadeSetter& setter, double value) {
    model::Fade fade =
        item.appearance.fade.value_or(model::Fade{.on = true, .start = 0.0f, .end = 1.0f, .angle = 0.0});
    setter(fade, value);
    item.appearance.fade = fade;
}

void set_fade_start(model::Fade& fade, double percent) {
    fade.start = percent_fraction(percent);
}

void set_fade_end(model::Fade& fade, double percent) {
    fade.end = percent_fraction(percent);
}

void set_fade_angle(model::Fade& fade, double degrees) {
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0.0) angle += 360.0;
    fade.angle = angle;
}

void set_extras_on(ExtrasEntries& entries, std::size_t index, bool on) {
    if (index < entries.size()) extras_entry(entries, index).on = on;
}

void set_extras_weight(ExtrasEntries& entries, std::size_t index, double weight) {
    if (index < entries.size()) extras_entry(entries, index).weight = std::clamp(weight, 0.0, 500.0);
}

void set_extras_offset(ExtrasEntries& entries, std::size_t index, double offset) {
    if (index < entries.size()) extras_entry(entries, index).offset = std::clamp(offset, -500.0, 500.0);
}

}  // namespace quirel_app::document
