#include "ui/palette.hpp"

#include <algorithm>
#include <optional>

#include "gui_kit/theme.hpp"
#include "ui/color_math.hpp"

namespace ui {
namespace {

std::optional<Hsla> accent_value(std::span<const OverridePair> pairs, std::string_view key) {
    for (const auto& [k, value] : pairs) {
        if (k != key) continue;
        auto parsed = gui_kit::parse_hex_color(value);
        if (!parsed) return std::nullopt;
        return to_hsla(*parsed);
    }
    return std::nullopt;
}

Hsla with_lightness(Hsla c, float delta) {
    c.l = std::clamp(c.l + delta, 0.0f, 1.0f);
    return c;
}

gui::Rgba on_accent_text(gui::Rgba accent) {
    const gui::Rgba white{1, 1, 1, 1};
    const gui::Rgba near_black = to_rgba({240.0f / 360.0f, 0.0556f, 0.0706f, 1});
    const gui::Rgba base = accent.with_alpha(1);
    const float on_white = contrast_ratio(white, base);
    if (on_white >= 4.5f) return white;
    return contrast_ratio(near_black, base) > on_white ? near_black : white;
}

// Steps the lightness towards readability on each background in turn.
Hsla readable_on(Hsla color, std::initializer_list<gui::Rgba> backgrounds) {
    for (const gui::Rgba background : backgrounds) {
        const float step = relative_luminance(background) <= 0.18f ? 0.01f : -0.01f;
        for (int i = 0; i < 100 && contrast_ratio(to_rgba(color), background) < 4.5f; ++i)
            color = with_lightness(color, step);
    }
    return color;
}

// Opaque enough that the ring stands out from every surface it is drawn on.
gui::Rgba focus_ring_of(Hsla accent_text, std::initializer_list<gui::Rgba> surfaces) {
    Hsla ring = accent_text;
    ring.a *= 0.55f;
    while (ring.a < 1) {
        const gui::Rgba color = to_rgba(ring);
        const bool visible = std::all_of(surfaces.begin(), surfaces.end(), [&](gui::Rgba surface) {
            return contrast_ratio(color, surface) >= 3;
        });
        if (visible) break;
        ring.a = std::min(1.0f, ring.a + 0.05f);
    }
    return to_rgba(ring);
}

// Entries 7 to 42 of each appearance.
void fill_neutrals(UiPalette& p, bool dark) {
    using gui::rgb, gui::rgba;
    if (!dark) {
        p.blue = rgb(0x2f7bf6);
        p.backdrop = rgb(0xececef);
        p.panel = rgb(0xf6f6f7);
        p.surface = rgb(0xfbfbfc);
        p.card = rgb(0xffffff);
        p.neutral_2 = rgb(0xe4e4e8);
        p.subtle = rgba(0x0000000d);
        p.hover = rgba(0x18181b0f);
        p.pressed = rgba(0x18181b1c);
        p.border = rgb(0xe4e4e7);
        p.strong_border = rgb(0x8e8e96);
        p.text = rgb(0x18181b);
        p.secondary_text = rgb(0x52525b);
        p.muted = rgb(0x6b6b74);
        p.faint = rgb(0xa1a1aa);
        p.green = rgb(0x16803c);
        p.amber = rgb(0xa15c00);
        p.danger = rgb(0xc4231b);
        p.info = rgb(0x2457d6);
        p.green_tint = rgba(0x16803c1a);
        p.amber_tint = rgba(0xe08c0024);
        p.info_tint = rgba(0x2457d61a);
        p.scrim = rgba(0x0000005c);
        p.toast_background = rgb(0x1f1f22);
        p.selected_segment = rgb(0xffffff);
        p.start_screen = rgb(0xffffff);
        p.neutral_3 = rgb(0xe6e6ea);
        p.black_overlay = rgba(0x0000000d);
    } else {
        p.blue = rgb(0x4b8dff);
        p.backdrop = rgb(0x141416);
        p.panel = rgb(0x222225);
        p.surface = rgb(0x1b1b1e);
        p.card = rgb(0x2a2a2e);
        p.neutral_2 = rgb(0x111113);
        p.subtle = rgba(0x00000047);
        p.hover = rgba(0xffffff12);
        p.pressed = rgba(0xffffff1f);
        p.border = rgb(0x2e2e33);
        p.strong_border = rgb(0x74747c);
        p.text = rgb(0xf4f4f5);
        p.secondary_text = rgb(0xb4b4bc);
        p.muted = rgb(0x8f8f98);
        p.faint = rgb(0x5c5c63);
        p.green = rgb(0x3ecf7a);
        p.amber = rgb(0xf0b429);
        p.danger = rgb(0xff6b62);
        p.info = rgb(0x6aa5ff);
        p.green_tint = rgba(0x3ecf7a24);
        p.amber_tint = rgba(0xf0b42924);
        p.info_tint = rgba(0x6aa5ff24);
        p.scrim = rgba(0x0000007a);
        p.toast_background = rgb(0x2f2f33);
        p.selected_segment = rgba(0xffffff21);
        p.start_screen = rgb(0x3a3a3f);
        p.neutral_3 = rgb(0x2c2c30);
        p.black_overlay = rgba(0x00000040);
    }
    p.toast_text = rgb(0xf4f4f5);
    p.toast_fill = rgba(0xffffff1a);
    p.toast_hover = rgba(0xffffff2e);
    p.toast_alert = rgb(0xff6b62);
    p.on_fill = rgb(0xffffff);
    p.slider_thumb = rgb(0xffffff);
    p.slider_ring = rgba(0x0000002e);
    p.slider_shadow = rgba(0x00000040);
}

}  // namespace

std::array<gui::Rgba, UiPalette::color_count> UiPalette::colors() const {
    return {accent,
            accent_hover,
            accent_pressed,
            on_accent,
            accent_text,
            selection,
            focus_ring,
            blue,
            backdrop,
            panel,
            surface,
            card,
            neutral_2,
            subtle,
            hover,
            pressed,
            border,
            strong_border,
            text,
            secondary_text,
            muted,
            faint,
            green,
            amber,
            danger,
            info,
            green_tint,
            amber_tint,
            info_tint,
            scrim,
            toast_background,
            toast_text,
            toast_fill,
            toast_hover,
            toast_alert,
            on_fill,
            selected_segment,
            slider_thumb,
            slider_ring,
            slider_shadow,
            start_screen,
            neutral_3,
            black_overlay};
}

UiPalette build_palette(bool dark, std::span<const OverridePair> accent_pairs) {
    UiPalette p;
    p.dark = dark;
    fill_neutrals(p, dark);
    const Hsla accent = accent_value(accent_pairs, "primary.background")
                            .value_or(to_hsla(gui::rgb(dark ? 0xcf3236 : 0xd70a0f)));
    const Hsla hover = accent_value(accent_pairs, "primary.hover.background")
                           .value_or(with_lightness(accent, dark ? 0.04f : -0.06f));
    const Hsla pressed = accent_value(accent_pairs, "primary.active.background")
                             .value_or(with_lightness(accent, dark ? -0.03f : -0.12f));
    p.accent = to_rgba(accent);
    p.accent_hover = to_rgba(hover);
    p.accent_pressed = to_rgba(pressed);
    p.on_accent = on_accent_text(p.accent);
    const Hsla accent_text = readable_on(accent, {p.surface, p.card});
    p.accent_text = to_rgba(accent_text);
    p.selection = p.accent.scale_alpha(dark ? 0.24f : 0.12f);
    p.focus_ring = focus_ring_of(accent_text, {p.panel, p.surface, p.card});
    return p;
}

const UiPalette& light_palette() {
    static PaletteOnce once;
    return once.get([] { return build_palette(false, light_accent_overrides()); });
}

const UiPalette& dark_palette() {
    static PaletteOnce once;
    return once.get([] { return build_palette(true, dark_accent_overrides()); });
}

const UiPalette& ui_palette(gui::App& app) {
    return gui_kit::theme(app).is_dark() ? dark_palette() : light_palette();
}

}  // namespace ui
