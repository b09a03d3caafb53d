#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/components/button.hpp"
#include "ui/components/empty.hpp"
#include "ui/components/tests/probes.hpp"
#include "ui/palette.hpp"

namespace ui::components::button {
namespace {

using namespace std::chrono_literals;

TEST(Button, AOverB) {
    const gui::Rgba under{0, 0, 1, 0.8f};
    EXPECT_EQ(composite_over({1, 0, 0, 1}, under), (gui::Rgba{1, 0, 0, 1}));
    EXPECT_EQ(composite_over({1, 0, 0, 0}, under), under);
    EXPECT_EQ(composite_over({1, 0, 0, 0.5f}, under), (gui::Rgba{0.5f, 0, 0.5f, 0.8f}));
}

// One button in a page that counts the keys reaching it.
struct ButtonFixture : ::testing::Test {
    Button button{"go", "Export"};
    int clicks = 0, keys_at_page = 0;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            Button b = button;
            return gui::div()
                .id("page")
                .size_full()
                .p(gui::px(20))
                .flex_row()
                .items(gui::Align::Start)
                .on_key_down([this](const gui::KeyDownEvent&, gui::Window&, gui::App&) { ++keys_at_page; })
                .child(gui::div().w(gui::px(160)).flex_row().child(std::move(b)))
                .into_element();
        },
        {400, 200}};
    ButtonFixture() {
        button.on_click = std::make_shared<const OnClick>([this](gui::Window&, gui::App&) { ++clicks; });
        h.redraw();
    }
    void away() {
        h.input().move_to({390, 190});
        h.app.run_until_idle();
    }
    std::optional<gui::Rgba> fill() {
        const gui::Bounds box = *h.bounds("go");
        std::optional<gui::Rgba> found;
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* q = std::get_if<gui::Quad>(&p); q && q->bounds == box && q->background)
                found = std::get<gui::Rgba>(*q->background);
        }
        return found;
    }
    float text_size() {
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* run = std::get_if<gui::TextRun>(&p)) return run->size;
        }
        return 0;
    }
    float label_inset() {
        for (const auto& n : h.window().frame_record().nodes) {
            if (n.text == button.label) return n.bounds.origin.x - h.bounds("go")->origin.x;
        }
        return -1;
    }
    bool layered_at(float opacity) {
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* o = std::get_if<gui::PushOpacity>(&p); o && o->opacity == opacity) return true;
        }
        return false;
    }
};

TEST_F(ButtonFixture, LooksBySizeVariantAndState) {
    const UiPalette& p = light_palette();
    const ButtonVariant variants[] = {ButtonVariant::Primary, ButtonVariant::Secondary, ButtonVariant::Ghost,
                                      ButtonVariant::Danger};
    const struct {
        ButtonSize size;
        float height, padding, text;
    } sizes[] = {
        {ButtonSize::Small, 28, 10, 12}, {ButtonSize::Medium, 32, 12, 13}, {ButtonSize::Large, 40, 16, 13}};
    const gui::Rgba rest[] = {p.accent, p.card, {0, 0, 0, 0}, p.danger};
    const gui::Rgba hovered[] = {p.accent_hover, composite_over(p.hover, p.card), p.hover,
                                 p.danger.scale_alpha(0.9f)};
    for (std::size_t v = 0; v < 4; ++v) {
        for (const auto& s : sizes) {
            for (const bool disabled : {false, true}) {
                for (const bool with_click : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "variant " << v << " height " << s.height
                                                      << " disabled " << disabled << " click " << with_click);
                    button.variant = variants[v];
                    button.size = s.size;
                    button.disabled = disabled;
                    auto on_click = button.on_click;
                    if (!with_click) button.on_click = nullptr;
                    away();
                    h.redraw();
                    const gui::Bounds box = *h.bounds("go");
                    EXPECT_EQ(box.size.height, s.height);
                    EXPECT_EQ(text_size(), s.text);
                    EXPECT_EQ(label_inset(), s.padding);
                    const auto* label = h.window().frame_record().find("go");
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(layered_at(0.4f), disabled);
                    EXPECT_EQ(fill(), rest[v]);
                    h.input().move_to(box.center());
                    EXPECT_EQ(fill(), disabled ? rest[v] : hovered[v]);
                    EXPECT_EQ(h.window().cursor_style(),
                              disabled ? gui::CursorStyle::Arrow : gui::CursorStyle::PointingHand);
                    const int before = clicks;
                    h.input().click_at(box.center());
                    EXPECT_EQ(clicks, before + (with_click && !disabled ? 1 : 0));
                    button.on_click = on_click;
                }
            }
        }
    }
}

TEST_F(ButtonFixture, OnlyPlainEnterAndSpaceRunItAndStopThere) {
    h.input().press("tab");
    const std::pair<const char*, gui::Modifiers> held[] = {{"ctrl", {.control = true}},
                                                           {"alt", {.alt = true}},
                                                           {"shift", {.shift = true}},
                                                           {"super", {.platform = true}}};
    for (const auto& [name, modifiers] : held) {
        SCOPED_TRACE(name);
        h.input().press("enter", modifiers);
        h.input().press("space", modifiers);
    }
    EXPECT_EQ(clicks, 0);
    const int keys = keys_at_page;
    h.input().press("enter");
    h.input().press("space");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(keys_at_page, keys);
}

TEST_F(ButtonFixture, ADisabledButtonTakesTheFocusAndShowsItsRingAndTooltip) {
    button.disabled = true;
    button.tooltip = tooltip::TipTexts{"Export the document"};
    h.redraw();
    h.input().press("tab");
    h.input().press("enter");
    EXPECT_EQ(clicks, 0);
    bool ring = false;
    for (const auto& p : h.window().scene().primitives) {
        if (const auto* s = std::get_if<gui::Shadow>(&p))
            ring = ring || s->shadow.color == light_palette().focus_ring;
    }
    EXPECT_TRUE(ring);
    h.input().hover("go");
    h.clock->advance(2s);
    h.app.run_until_idle();
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'Export the document'"), std::string::npos);
}

TEST_F(ButtonFixture, KeyCapsAndAFullWidthLabel) {
    button.variant = ButtonVariant::Primary;
    button.shortcut = "secondary-shift-s";
    h.redraw();
    std::optional<gui::Rgba> caps;
    for (const auto& p : h.window().scene().primitives) {
        if (const auto* run = std::get_if<gui::TextRun>(&p)) caps = run->color;  // the last text: the caps
    }
    EXPECT_EQ(caps, light_palette().on_accent);
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'Ctrl+Shift+S'"), std::string::npos);
    // A press on the key caps is a press on the button.
    for (const auto& n : h.window().frame_record().nodes) {
        if (n.text == "Ctrl+Shift+S") h.input().click_at(n.bounds.center());
    }
    EXPECT_EQ(clicks, 1);
    button.variant = ButtonVariant::Ghost;
    h.redraw();
    for (const auto& p : h.window().scene().primitives) {
        if (const auto* run = std::get_if<gui::TextRun>(&p)) caps = run->color;
    }
    EXPECT_EQ(caps, light_palette().secondary_text);

    button = Button{"go", "Export the whole document as a PDF for printing"};
    button.full_width = true;
    h.redraw();
    EXPECT_LE(h.bounds("go")->size.width, 160);
    const auto runs = testing::runs_in(h.window().scene(), *h.bounds("go"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(testing::ends_in_ellipsis(*runs[0], h.app));
    // A label that fits is drawn whole.
    button.label = "Export";
    h.redraw();
    const auto whole = testing::runs_in(h.window().scene(), *h.bounds("go"));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_FALSE(testing::ends_in_ellipsis(*whole[0], h.app));
}

TEST(EmptyState, TheTreeWithAndWithoutAnActionAndSeparateFocus) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            auto icon = gui_kit::icon_index("icons/inbox.svg").value_or(0);
            auto act = std::make_shared<const OnClick>([](gui::Window&, gui::App&) {});
            return gui::div()
                .w(gui::percent(100))
                .flex_col()
                .child(empty::EmptyState{"recent-empty", "Nothing here yet", "Documents you open show here.",
                                         std::nullopt, icon})
                .child(empty::EmptyState{"a", "Empty", "Text", empty::EmptyAction{"Add", act}, icon})
                .child(empty::EmptyState{"b", "Empty", "Text", empty::EmptyAction{"Add", act}, icon})
                .into_element();
        },
        {480, 900});
    const std::string dump = gui::headless::dump_tree(h.window());
    EXPECT_NE(dump.find("'Nothing here yet'"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("recent-empty-action"), std::string::npos) << dump;
    ASSERT_TRUE(h.bounds("a-action") && h.bounds("b-action"));
    h.input().press("tab");
    const auto first = h.window().focused();
    h.input().press("tab");
    EXPECT_NE(h.window().focused(), first);
    EXPECT_EQ(h.bounds("a")->size.width, 480);
}

}  // namespace
}  // namespace ui::components::button
