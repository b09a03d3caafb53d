#include "shell/about_dialog.hpp"

#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "shell/app_info.hpp"
#include "texts/language.hpp"

namespace shell {
namespace {

using gui_kit::testing::KitHarness;

gui::AnyElement empty_page(gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
    return gui::div().size_full().into_element();
}

struct AboutDialog : ::testing::Test {
    KitHarness h{empty_page};
    void SetUp() override { set_app(folvane_app_info()); }
    void TearDown() override { texts::set_ui_language(texts::Language::English); }

    void open() {
        show_about_dialog(h.window(), h.app);
        h.app.run_until_idle();
        h.window().refresh();
        h.app.run_until_idle();
    }
    std::vector<const gui::TextRun*> runs() {
        std::vector<const gui::TextRun*> found;
        for (const auto& primitive : h.window().scene().primitives)
            if (const auto* run = std::get_if<gui::TextRun>(&primitive)) found.push_back(run);
        return found;
    }
};

TEST_F(AboutDialog, LogoNameAndVersionInOneCentredStack) {
    open();
    ASSERT_EQ(gui_kit::open_dialog_count(h.app, h.window_id), 1u);
    EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "about"), "Folvane|Version 1.2.1");
    const auto about = h.bounds("about");
    ASSERT_TRUE(about);
    // The dialog is 320 wide; its stack sits inside it.
    EXPECT_LE(about->size.width, 320.0f);
    const auto runs_drawn = runs();
    ASSERT_EQ(runs_drawn.size(), 2u);
    EXPECT_EQ(runs_drawn[0]->size, 17.0f);
    EXPECT_EQ(runs_drawn[1]->size, 12.0f);
    EXPECT_NE(runs_drawn[0]->face, runs_drawn[1]->face);  // the name in weight 600
    EXPECT_NE(runs_drawn[0]->color, runs_drawn[1]->color);

    // The logo: a 64 × 64 square, centred above the name.
    const auto logo = h.bounds("about-logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size.width, 64.0f);
    EXPECT_EQ(logo->size.height, 64.0f);
    EXPECT_FLOAT_EQ(logo->origin.x + 32, about->origin.x + about->size.width / 2);
    EXPECT_LT(logo->origin.y + 64, runs_drawn[0]->origin.y);
}

TEST_F(AboutDialog, TheVersionLineInTheUsersLanguage) {
    const std::pair<texts::Language, const char*> cases[] = {
        {texts::Language::Spanish, "Versión 1.2.1"},
        {texts::Language::Hungarian, "Verzió: 1.2.1"},
        {texts::Language::Romanian, "Versiunea 1.2.1"},
        {texts::Language::German, "Version 1.2.1"},
    };
    for (const auto& [language, line] : cases) {
        texts::set_ui_language(language);
        open();
        EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "about"), std::string("Folvane|") + line);
        ASSERT_TRUE(gui_kit::close_top_dialog(h.window(), h.app));
        h.app.run_until_idle();
    }
}

TEST(JoinedLabel, BothTextsWithTheFlagTheSecondAlone) {
    KitHarness h([](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div()
            .child(gui::div().id("on").child(joined_label("first", "second", true)))
            .child(gui::div().id("off").child(joined_label("first", "second", false)))
            .into_element();
    });
    EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "on"), "first. second");
    EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "off"), "second");
}

}  // namespace
}  // namespace shell
