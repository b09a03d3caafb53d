#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::widgets {

template <typename T>
struct OptionItem {
    std::string label;
    T value;
};

template <typename T>
using OptionListener = std::shared_ptr<const std::function<void(const T&, gui::Window&, gui::App&)>>;

struct OptionColors {
    gui::Rgba strong;
    gui::Rgba muted;
    gui::Rgba raised;
};

// The kit theme's text colours and the raised-segment fill of its light or dark mode.
OptionColors option_colors(gui::App& app);

// One segment of a group, never narrower than its label; the click hands over whatever the caller
// bound into it.
gui::AnyElement option_segment(gui::App& app, std::string id, std::string label, bool selected,
                               std::function<void(gui::Window&, gui::App&)> on_click,
                               const OptionColors& colors);
// The track around a group's segments; segments that do not fit on one line go on to the next.
gui::AnyElement option_track(gui::App& app, std::vector<gui::AnyElement> segments);

// A row of equal segments, the current value's raised. A click calls the listener with the
// segment's value even when it is the current one.
template <typename T>
gui::AnyElement option_group(gui::App& app, const std::vector<OptionItem<T>>& items, const T& current,
                             OptionListener<T> listener, std::string_view prefix,
                             const OptionColors& colors) {
    std::vector<gui::AnyElement> segments;
    segments.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        segments.push_back(option_segment(
            app, std::string(prefix) + "-" + std::to_string(i), item.label, item.value == current,
            [listener, value = item.value](gui::Window& w, gui::App& a) {
                if (listener && *listener) (*listener)(value, w, a);
            },
            colors));
    }
    return option_track(app, std::move(segments));
}

// The fixed groups of the bars, inspector and sheets.
enum class OptionSet : std::uint8_t {
    new_sheet,
    section_sheet,
    object_1,
    frame_1,
    design_1,
    object_2,
    wrap,
    object_3,
    auto_styles,
    context_bar_1,
    context_bar_2,
    cross_ref,
    tabs_1,
    tabs_2,
    glyphs,
    object_4,
    toc_level,
    export_1,
    design_2,
    paragraph_1,
    paragraph_2,
    context_bar_3,
    para_extras,
    style_1,
    style_2,
    export_2,
    frame_2,
};

// One choice of a fixed group: a catalogue text, or a literal for the labels that read alike in
// every language.
struct OptionLabel {
    texts::TextGetter text;
    std::string_view literal;
    std::uint32_t value;
};

struct OptionSetRow {
    OptionSet set;
    // The segments' id prefix; the per-tab-stop and per-row groups add their number after it, the
    // two arrowhead groups "-start" and "-end".
    std::string_view prefix;
    std::span<const OptionLabel> options;
};

const OptionSetRow& option_set(OptionSet set);

// The labels in the current language with the values in the caller's type.
template <typename T>
std::vector<OptionItem<T>> option_items(OptionSet set) {
    std::vector<OptionItem<T>> items;
    for (const auto& option : option_set(set).options)
        items.push_back(
            {std::string(option.text ? option.text() : option.literal), static_cast<T>(option.value)});
    return items;
}

}  // namespace quirel_app::editor::widgets
