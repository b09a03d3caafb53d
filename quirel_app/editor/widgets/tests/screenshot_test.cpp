#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/colour_rows.hpp"
#include "quirel_app/editor/widgets/export_cards.hpp"
#include "quirel_app/editor/widgets/glyph_cell.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/option_list.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/setting_rows.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::widgets {
namespace {

namespace model = layout::model;

struct Slots final : SwatchSlots {
    std::optional<std::uint64_t> swatch_slot(std::size_t, gui::App&) const override { return 12; }
    void set_swatch_slot(std::size_t, std::optional<std::uint64_t>, gui::Window&, gui::App&) override {}
};

const RowAction ignore_row = [](std::size_t, gui::Window&, gui::App&) {};

model::Paint gradient(float angle) {
    return model::Gradient{model::GradientKind::Linear,
                           angle,
                           {{0, model::Color{model::Process{model::Rgb{1, 0.5f, 0}}}},
                            {1, model::Color{model::Process{model::Rgb{0.2f, 0.2f, 0.9f}}}}}};
}

// The shared controls of the bars, inspector and sheets: fields, groups, chips and labelled rows.
gui::AnyElement controls_column(gui::App& app, const gui::Entity<gui_kit::InputState>& name_input,
                                const std::shared_ptr<SwatchSlots>& slots) {
    const auto listener =
        std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
            [](const std::uint8_t&, gui::Window&, gui::App&) {});
    const auto group = [&](OptionSet set, std::uint8_t current) {
        return option_group(app, option_items<std::uint8_t>(set), current, listener, option_set(set).prefix,
                            option_colors(app));
    };
    const std::vector<SwatchEntry> swatches = {
        {11, "Paper", gui::rgb(0xffffff)}, {12, "Ink", gui::rgb(0x1d3557)}, {13, "Red", gui::rgb(0xe63946)}};
    auto glyphs = gui::div().flex_row();
    for (const char32_t c : {U'\u2192', U'\u20AC', U'\u00E9'})
        std::move(glyphs).child(glyph_cell(c, gui::rgba(0x00000012), {}));
    return gui::div()
        .flex_col()
        .w(gui::px(360))
        .gap(gui::px(6))
        .child(section_title("Frame", app)
                   .child(labeled_num_row("Width",
                                          NumField{.value = 210,
                                                   .id = "shot-width",
                                                   .suffix = std::string("mm"),
                                                   .on_change = {},
                                                   .decimals = 2},
                                          app))
                   .child(labeled_dropdown_row(
                       "Font",
                       gui_kit::button("shot-font").label("Serif").dropdown_menu([](gui::Window&, gui::App&) {
                           return std::vector<gui_kit::MenuItem>{};
                       }),
                       app))
                   .child(labeled_input_row("Name", gui_kit::TextInput("shot-name", name_input), app))
                   .child(labeled_element_row("Fit", group(OptionSet::design_1, 2), app))
                   .child(labeled_div_row(
                       "Columns", gui::div().flex_row().grow().child(group(OptionSet::frame_2, 2)), app)))
        .child(group(OptionSet::section_sheet, 1))
        .child(option_list(slots, 0, "shot-fill", swatches, app))
        .child(
            gui::div()
                .flex_row()
                .items_center()
                .gap(gui::px(6))
                .child(icon_label_button("shot-add", "Add page", gui_kit::icon_index("icons/plus.svg"), app))
                .child(indexed_label_button("shot-mark", 0, "Mark", app))
                .child(swatch_chip("shot-chip", gui::rgb(0x2a9d8f), 20, true, app))
                .child(paint_chip("shot-paint", gui::rgb(0xf4a261), 20, false, app))
                .child(swatch_chip_fixed("shot-none", 0, std::nullopt, false, app)))
        .child(
            gui::div()
                .flex_row()
                .items(gui::Align::Start)
                .gap(gui::px(8))
                .child(text_tooltip(app, "Bold", std::string("Ctrl+B")))
                .child(text_tooltip(app, "Wrap", std::nullopt, std::string("Text flows around the frame."))))
        .child(std::move(glyphs))
        .into_element();
}

// One of each sheet row.
gui::AnyElement rows_column(gui::App& app) {
    const std::vector<doc_format::Saved> saved = {{"Sunset", gradient(90)}, {"Sea", gradient(45)}};
    const std::optional<model::Paint> fill = gradient(90);
    const std::optional<model::ColorRef> rule_colour = model::SwatchRef{2};
    const ColourAction pick = [](const model::ColorRef&, gui::Window&, gui::App&) {};
    const auto cards = export_cards();
    auto gradients = gui::div().flex_row().gap(gui::px(4));
    for (std::size_t i = 0; i < saved.size(); ++i)
        std::move(gradients).child(saved_gradient_row(saved[i], i, fill, ignore_row, ignore_row, app));
    auto template_rows = gui::div().flex_col();
    for (std::size_t i = 0; i < 2; ++i)
        std::move(template_rows).child(*template_pages_row(i, 0, {1, 4}, {}, app));
    return gui::div()
        .flex_col()
        .w(gui::px(380))
        .gap(gui::px(4))
        .child(history_step_row({"Move", 3, true}, ignore_row, app))
        .child(history_step_row({"Colour", 4, false}, ignore_row, app))
        .child(book_file_row("/books/Chapter one.folvane", 0, 1, {}, app))
        .child(new_size_row("A4", {595.3, 841.9}, 0, {841.6, 595.0}, doc_format::Units::Millimetres,
                            ignore_row, app))
        .child(toc_level_row({"heading-1", "Heading 1", 1}, 0, {}, app))
        .child(numbers_row({"Start at", std::string("No."), 0}, 0, 12, {}, app))
        .child(library_item_row("Logo block", 0, ignore_row, ignore_row, app))
        .child(xref_target_row("Chapter 2: Roots", 0, 0, ignore_row, app))
        .child(palette_row({"Save as", "Save As, copy", "secondary-shift-s"}, 0, ignore_row, app))
        .child(gui::div()
                   .flex_row()
                   .gap(gui::px(4))
                   .child(extras_colour_row({model::SwatchRef{2}, gui::rgb(0x264653)}, 0, ExtrasSlot::above,
                                            rule_colour, pick, app))
                   .child(extras_colour_row({model::SwatchRef{3}, std::nullopt}, 1, ExtrasSlot::above,
                                            rule_colour, pick, app))
                   .child(para_extras_colour_row({model::SwatchRef{4}, gui::rgb(0xe9c46a)}, 0, std::nullopt,
                                                 pick, app)))
        .child(std::move(gradients))
        .child(std::move(template_rows))
        .child(export_sheet_row(cards[1], ExportKind::print_shop, {}, app))
        .child(export_sheet_row(cards[6], ExportKind::print_shop, {}, app))
        .into_element();
}

TEST(WidgetsScreenshot, OneOfEachBuilderMatchesItsReferencePerTheme) {
    std::optional<gui::Entity<gui_kit::InputState>> name_input;
    const std::shared_ptr<SwatchSlots> slots = std::make_shared<Slots>();
    gui_kit::testing::KitHarness h(
        [&](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
            auto& app = cx.app();
            if (!name_input)
                name_input = app.new_entity<gui_kit::InputState>([](auto& c) {
                    gui_kit::InputState s(c.app());
                    s.set_text("Cover");
                    return s;
                });
            return gui::div()
                .size_full()
                .flex_row()
                .items(gui::Align::Start)
                .gap(gui::px(16))
                .p(gui::px(12))
                .bg(gui_kit::theme_color(app, "background"))
                .text_color(gui_kit::theme_color(app, "foreground"))
                .child(controls_column(app, *name_input, slots))
                .child(rows_column(app))
                .into_element();
        },
        {800, 720});
    ui::install_theme(h.app);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ui::apply_theme_mode(dark, h.app);
        h.redraw();
        ui::testing::expect_matches_reference(
            h.window(), std::string("editor_widgets_") + (dark ? "dark" : "light") + ".png");
    }
}

}  // namespace
}  // namespace quirel_app::editor::widgets
