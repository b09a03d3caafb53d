#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/option_list.hpp"
#include "quirel_app/editor/widgets/rows.hpp"

namespace quirel_app::editor::widgets {
namespace {

using View = gui::Context<gui_kit::testing::FunctionView>;

TEST(SharedRows, KeepTheirSizesFromTheDumpedBounds) {
    gui_kit::testing::KitHarness h{[](gui::Window&, View& cx) {
        auto& app = cx.app();
        return gui::div()
            .flex_col()
            .child(gui::div()
                       .id("narrow")
                       .w(gui::px(120))
                       .child(icon_label_button("long", std::string(200, 'W'),
                                                gui_kit::icon_index("icons/slash.svg"), app)))
            .child(gui::div()
                       .id("row-box")
                       .w(gui::px(90))
                       .child(labeled_div_row("Width",
                                              gui::div().id("wide").w(gui::px(300)).min_w(gui::px(0)), app)))
            .child(swatch_chip_fixed("fix-trim", 3, std::nullopt, false, app))
            .child(indexed_label_button("mark", 0, "Mark", app))
            .child(indexed_label_button("mark", 1, "Mark", app))
            .into_element();
    }};
    const auto parent = *h.bounds("narrow");
    const auto button = *h.bounds("long");
    EXPECT_FLOAT_EQ(button.size.height, 28);
    EXPECT_LE(button.origin.x + button.size.width, parent.origin.x + parent.size.width + 0.01f);

    EXPECT_FLOAT_EQ(h.bounds("row-label")->size.width, 88);
    EXPECT_FLOAT_EQ(h.bounds("row-control")->size.width, 0);

    EXPECT_FLOAT_EQ(h.bounds("fix-trim-3")->size.width, 22);
    const auto slash = *h.bounds("slash");
    EXPECT_NEAR(slash.size.width, 15.4f, 1e-4);
    EXPECT_NEAR(slash.size.height, 15.4f, 1e-4);

    EXPECT_TRUE(h.bounds("mark-0"));
    EXPECT_TRUE(h.bounds("mark-1"));
}

struct Slots final : SwatchSlots {
    std::array<std::optional<std::uint64_t>, swatch_slot_count> slots{};
    std::optional<std::uint64_t> swatch_slot(std::size_t slot, gui::App&) const override {
        return slots[slot];
    }
    void set_swatch_slot(std::size_t slot, std::optional<std::uint64_t> swatch, gui::Window& w,
                         gui::App&) override {
        slots[slot] = swatch;
        w.refresh();
    }
};

TEST(OptionList, SelectsTheSlotsSwatchOrNone) {
    auto sheet = std::make_shared<Slots>();
    const std::vector<SwatchEntry> swatches = {{11, "Paper", gui::rgba(0xffffffff)},
                                               {12, "Ink", gui::rgba(0x000000ff)}};
    gui_kit::testing::KitHarness h{[&](gui::Window&, View& cx) {
        return gui::div().child(option_list(sheet, 2, "fill", swatches, cx.app())).into_element();
    }};
    const auto selected = [&](const char* id) {
        const std::string dump = gui::headless::dump_tree(h.window());
        const auto at = dump.find(std::string("#") + id + " ");
        return at != std::string::npos &&
               dump.substr(at, dump.find('\n', at) - at).find("selected") != std::string::npos;
    };
    EXPECT_TRUE(selected("fill-none"));
    EXPECT_FALSE(selected("fill-1"));
    ASSERT_TRUE(h.input().click("fill-1"));
    EXPECT_EQ(sheet->slots[2], 12u);
    EXPECT_TRUE(selected("fill-1"));
    EXPECT_FALSE(selected("fill-none"));
    ASSERT_TRUE(h.input().click("fill-none"));
    EXPECT_EQ(sheet->slots[2], std::nullopt);
}

}  // namespace
}  // namespace quirel_app::editor::widgets
