#include "ui/theme_overrides.hpp"

#include <array>

namespace ui {
namespace {

const std::array<OverridePair, 6> light_base{{
    {"overlay", "#0000005c"},
    {"title_bar.background", "#f4f4f5"},
    {"title_bar.border", "#d9d9dc"},
    {"sidebar.background", "#f4f4f5"},
    {"sidebar.border", "#d9d9dc"},
    {"sidebar.accent.background", "#e4e4e7"},
}};

const std::array<OverridePair, 21> dark_base{{
    {"overlay", "#0000007a"},
    {"background", "#1e1e20"},
    {"border", "#3a3a3d"},
    {"input.border", "#3a3a3d"},
    {"popover.background", "#28282b"},
    {"muted.background", "#323235"},
    {"accent.background", "#323235"},
    {"secondary.background", "#323235"},
    {"title_bar.background", "#2a2a2d"},
    {"title_bar.border", "#0e0e0f"},
    {"sidebar.background", "#2a2a2d"},
    {"sidebar.border", "#0e0e0f"},
    {"sidebar.accent.background", "#3a3a3e"},
    {"danger.background", "#e5484d"},
    {"danger.foreground", "#ffffff"},
    {"danger.hover.background", "#ec5d61"},
    {"danger.active.background", "#d13b40"},
    {"button.danger.background", "#e5484d"},
    {"button.danger.foreground", "#ffffff"},
    {"button.danger.hover.background", "#ec5d61"},
    {"button.danger.active.background", "#d13b40"},
}};

const std::array<OverridePair, 6> light_accent{{
    {"primary.active.background", "#ad080c"},
    {"primary.background", "#d70a0f"},
    {"primary.foreground", "#ffffff"},
    {"primary.hover.background", "#c2090d"},
    {"ring", "#d70a0f80"},
    {"selection.background", "#d70a0f29"},
}};

const std::array<OverridePair, 6> dark_accent{{
    {"primary.active.background", "#c42d31"},
    {"primary.background", "#cf3236"},
    {"primary.foreground", "#ffffff"},
    {"primary.hover.background", "#d93a3e"},
    {"ring", "#e0474b99"},
    {"selection.background", "#cf32364d"},
}};

}  // namespace

std::span<const OverridePair> light_base_overrides() {
    return light_base;
}
std::span<const OverridePair> dark_base_overrides() {
    return dark_base;
}
std::span<const OverridePair> light_accent_overrides() {
    return light_accent;
}
std::span<const OverridePair> dark_accent_overrides() {
    return dark_accent;
}

gui_kit::ColorOverrides theme_overrides(std::span<const OverridePair> base,
                                        std::span<const OverridePair> accent) {
    gui_kit::ColorOverrides out(base.begin(), base.end());
    out.insert(out.end(), accent.begin(), accent.end());
    for (const auto& [key, value] : accent) {
        if (key == "primary.background") {
            out.emplace_back("caret", value);
            break;
        }
    }
    return out;
}

}  // namespace ui
