#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "ui/widgets/icon_button.hpp"

namespace ui::widgets {
namespace {

using namespace std::chrono_literals;

struct Poke {
    static constexpr std::string_view action_name = "test::Poke";
    friend bool operator==(const Poke&, const Poke&) = default;
};

struct IconButtonFixture : ::testing::Test {
    bool selected = false, disabled = false;
    std::optional<std::string> text = std::nullopt;
    std::optional<components::tooltip::TipTexts> tip = std::nullopt;
    bool with_callback = true;
    int clicks = 0, pokes = 0;
    gui::FocusHandle page_focus;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        IconButton button{gui_kit::icon("icons/x.svg"), "close", text, tip, gui::BoxedAction::of(Poke{})};
        if (with_callback) {
            button.on_click = std::make_shared<const ClickCallback>(
                [this](const gui::ClickEvent&, gui::Window&, gui::App&) { ++clicks; });
        }
        button.selected = selected;
        button.disabled = disabled;
        return gui::div()
            .id("page")
            .size_full()
            .p(gui::px(20))
            .track_focus(page_focus)
            .on_action<Poke>([this](const Poke&, gui::Window&, gui::App&) { ++pokes; })
            .child(std::move(button))
            .into_element();
    }};
    gui::Rgba fg = gui_kit::theme_color(h.app, "foreground");
    gui::Rgba muted = gui_kit::theme_color(h.app, "muted.foreground");

    IconButtonFixture() {
        page_focus = h.app.new_focus_handle();
        h.window().focus(page_focus);
        h.redraw();
    }

    gui::Point centre() { return h.bounds("close")->center(); }
    void away() {
        h.input().move_to({400, 300});
        h.app.run_until_idle();
    }
    // The button's own fill (none when it draws none) and its icon's colour, from the last frame.
    std::pair<std::optional<gui::Rgba>, std::optional<gui::Rgba>> colours() {
        const gui::Bounds box = *h.bounds("close");
        std::optional<gui::Rgba> fill, icon;
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* q = std::get_if<gui::Quad>(&p); q && q->bounds == box && q->background)
                fill = std::get<gui::Rgba>(*q->background);
            if (const auto* m = std::get_if<gui::MonochromePicture>(&p)) icon = m->color;
        }
        return {fill, icon};
    }
    bool tooltip_shown() {
        h.clock->advance(2s);
        h.app.run_until_idle();
        for (const auto& n : h.window().frame_record().nodes) {
            if (n.role == gui::Role::Tooltip) return true;
        }
        return false;
    }
};

TEST_F(IconButtonFixture, ColoursBySelectedDisabledHoveredAndPressed) {
    for (int bits = 0; bits < 16; ++bits) {
        selected = bits & 1;
        disabled = bits & 2;
        const bool hovered = bits & 4, pressed = bits & 8;
        SCOPED_TRACE(::testing::Message() << "selected " << selected << " disabled " << disabled
                                          << " hovered " << hovered << " pressed " << pressed);
        away();
        h.redraw();
        if (hovered || pressed) h.input().move_to(centre());
        if (pressed) h.input().mouse_down(centre());
        h.redraw();
        std::optional<gui::Rgba> fill;
        if (!disabled && pressed) {
            fill = fg.scale_alpha(0.12f);
        } else if (!disabled && hovered) {
            fill = fg.scale_alpha(0.07f);
        } else if (selected) {
            fill = fg.scale_alpha(0.12f);
        }
        const gui::Rgba icon = disabled ? muted.scale_alpha(0.45f) : selected ? fg : muted;
        EXPECT_EQ(colours(), std::pair(fill, std::optional(icon)));
        EXPECT_EQ(h.window().cursor_style(), (!disabled && (hovered || pressed))
                                                 ? gui::CursorStyle::PointingHand
                                                 : gui::CursorStyle::Arrow);
        if (pressed) h.input().mouse_up(centre());
    }
}

TEST_F(IconButtonFixture, ClicksCallTheCallbackElseDispatchTheAction) {
    ASSERT_TRUE(h.input().click("close"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pokes, 0);
    with_callback = false;
    h.redraw();
    ASSERT_TRUE(h.input().click("close"));
    EXPECT_EQ(pokes, 1);
    disabled = true;
    h.redraw();
    ASSERT_TRUE(h.input().click("close"));
    EXPECT_EQ(pokes, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(IconButtonFixture, TheTooltipStaysAwayAfterAPressUntilThePointerLeaves) {
    text = "Close";
    tip = components::tooltip::TipTexts{"A tip"};
    h.redraw();
    h.input().move_to(centre());
    ASSERT_TRUE(tooltip_shown());
    const std::string dump = gui::headless::dump_tree(h.window());
    EXPECT_NE(dump.find("'Close'"), std::string::npos) << dump;  // the text tooltip, not the tip
    EXPECT_EQ(dump.find("A tip"), std::string::npos) << dump;

    ASSERT_TRUE(h.input().click("close"));
    away();
    h.input().move_to(centre());
    // Once clicked, it stays away while the pointer rests; leaving and coming back shows it again.
    h.input().click_at(centre());
    EXPECT_FALSE(tooltip_shown());
    away();
    h.input().move_to(centre());
    EXPECT_TRUE(tooltip_shown());

    text.reset();
    away();
    h.redraw();
    h.input().move_to(centre());
    ASSERT_TRUE(tooltip_shown());
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'A tip'"), std::string::npos);
}

TEST_F(IconButtonFixture, ItsTooltipNamesAndDescribesItForAssistiveTechnology) {
    using components::tooltip::TipTexts;
    struct Case {
        std::optional<std::string> text;
        std::optional<TipTexts> tip;
        std::string name, description;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "", ""},
        {"Close", std::nullopt, "Close", ""},
        {std::nullopt, TipTexts{"Close tab"}, "Close tab", ""},
        {std::nullopt, TipTexts{"Close tab", "Not saved"}, "Close tab", "Not saved"},
        // The text tooltip wins over the tip, and it has no second line.
        {"Close", TipTexts{"Close tab", "Not saved"}, "Close", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.description);
        text = c.text;
        tip = c.tip;
        h.redraw();
        const gui::FrameNode* node = h.window().frame_record().find("close");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role, gui::Role::Button);
        EXPECT_EQ(node->label, c.name);
        EXPECT_EQ(node->description, c.description);
        const bool dumped = gui::headless::dump_tree(h.window()).find(" ~\"Not saved\"") != std::string::npos;
        EXPECT_EQ(dumped, !c.description.empty());
    }
}

}  // namespace
}  // namespace ui::widgets
