#include <gtest/gtest.h>

#include <limits>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "texts/language.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/measure.hpp"

namespace ui::components::tooltip {
namespace {

TEST(Tooltip, TheCardIsAsWideAsItsWidestLineWithinItsLimit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        TipMeasures measures;
        float width;
    };
    const Case cases[] = {
        {{50, std::nullopt, std::nullopt, std::nullopt}, 72},
        {{50, 30, std::nullopt, std::nullopt}, 132},   // a narrow cap still keeps 60 px
        {{50, 70, std::nullopt, std::nullopt}, 150},   // a wider one keeps its width and the gap
        {{50, std::nullopt, 600, std::nullopt}, 300},  // the body wraps inside the limit
        {{50, std::nullopt, 120, 140}, 162},
        {{nan, std::nullopt, std::nullopt, std::nullopt}, 300},
    };
    for (const auto& c : cases) EXPECT_EQ(tip_card_width(c.measures), c.width);
}

TEST(Tooltip, TheAliasLineFollowsTheLanguage) {
    EXPECT_EQ(alias_line("Guides"), "Also called: Guides");
    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(alias_line("Guides"), "Auch genannt: Guides");
    texts::set_ui_language(texts::Language::English);
}

struct TipFixture : ::testing::Test {
    std::optional<TipTexts> texts;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        auto target = gui::div().id("target").size(gui::px(40)).bg(gui::rgb(0x808080));
        if (texts) std::move(target).tooltip(tip_tooltip(*texts));
        return gui::div().p(gui::px(20)).child(std::move(target)).into_element();
    }};

    void show() {
        h.redraw();
        h.input().hover("target");
        h.clock->advance(std::chrono::seconds(2));
        h.app.run_until_idle();
    }
};

TEST_F(TipFixture, EachShowingMakesANewCardFromTheTextsOfTheLastRender) {
    EXPECT_EQ(measure_label_width("", h.window(), 12, 400, 4), 9);
    texts = TipTexts{"Guides", "Lines to align to.", "secondary-;", "Rulers"};
    show();
    const std::string dump = gui::headless::dump_tree(h.window());
    EXPECT_NE(dump.find("'Guides'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'Ctrl+;'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'Lines to align to.'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'Also called: Rulers'"), std::string::npos) << dump;

    h.input().move_to({300, 300});
    h.app.run_until_idle();
    texts = TipTexts{"Grid", {}, {}, {}};
    show();
    const std::string second = gui::headless::dump_tree(h.window());
    EXPECT_NE(second.find("'Grid'"), std::string::npos) << second;
    EXPECT_EQ(second.find("Also called"), std::string::npos) << second;
}

}  // namespace
}  // namespace ui::components::tooltip
