#include <gtest/gtest.h>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/options/editor_options.hpp"
#include "quirel_app/editor/options/sheet_options.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::options {
namespace {

namespace model = layout::model;
using testing::EditorFixture;

const model::Color kRed = model::Process{model::Rgb{1.0f, 0.0f, 0.0f}};

// The sheet records the rows write, in one entity.
struct OptionSheet {
    sheet_controls::SectionSheetFields section;
    sheet_controls::TabsSheetFields tabs;
    para_extras::ParaExtrasSheet extras;
    sheet_controls::TableOptionsSheetFields table;
    sheet_controls::ExportOptions exporting;
    sheet_controls::StyleSheetFields style;
    std::vector<widgets::TocEntry> toc;
};

struct OptionRows : EditorFixture {
    gui::WeakEntity<Editor> handle = editor.downgrade();
    gui::Entity<OptionSheet> sheet = h.app.new_entity<OptionSheet>([](auto&) { return OptionSheet{}; });
    template <typename F>
    Fields<F> fields(F OptionSheet::*member) {
        return Fields<F>(sheet.downgrade(), member);
    }
    const OptionSheet& read_sheet() { return sheet.read(h.app); }
    template <typename T>
    void click(const widgets::OptionListener<T>& row, T value) {
        (*row)(value, h.window(), h.app);
    }
    const model::Item& item(model::Id id) {
        return *find_document_item(tab().history().current_state().layout, id);
    }
    std::size_t steps() { return tab().history().steps.size(); }
};

TEST_F(OptionRows, SegmentsCarryTheirValuesNotTheirPositions) {
    const auto items = widgets::option_items<std::uint8_t>(widgets::OptionSet::section_sheet);
    ASSERT_GE(items.size(), 3u);
    click(section_style_chosen(fields(&OptionSheet::section)), items[2].value);
    EXPECT_EQ(read_sheet().section.style, 1);
}

TEST_F(OptionRows, TabStopsAlignAndLead) {
    sheet.update(h.app, [](OptionSheet& s, auto&) { s.tabs.stops.resize(1); });
    click(tab_align_chosen(fields(&OptionSheet::tabs), 0), std::uint8_t{2});
    EXPECT_EQ(read_sheet().tabs.stops[0].align.kind, model::TabAlignKind::Right);
    click(tab_leader_chosen(fields(&OptionSheet::tabs), 0), std::uint8_t{1});
    EXPECT_EQ(read_sheet().tabs.stops[0].leader, U'.');
    // A row past the stops changes nothing.
    click(tab_align_chosen(fields(&OptionSheet::tabs), 4), std::uint8_t{0});

    texts::set_ui_language(texts::Language::German);
    click(tab_align_chosen(fields(&OptionSheet::tabs), 0), std::uint8_t{3});
    texts::set_ui_language(texts::Language::English);
    EXPECT_EQ(read_sheet().tabs.stops[0].align, (model::TabAlign{model::TabAlignKind::Decimal, U','}));
    EXPECT_EQ(tab_align_of(3).decimal, U'.');
    EXPECT_EQ(tab_leader_of(0), std::nullopt);
}

TEST_F(OptionRows, DropCapLinesStartWithOneLetter) {
    const SheetOptionClick row = extras_drop_lines_chosen(fields(&OptionSheet::extras));
    click(row, std::uint8_t{3});
    EXPECT_EQ(read_sheet().extras.drop_lines, 3);
    EXPECT_EQ(read_sheet().extras.drop_letters, 1);
    sheet.update(h.app, [](OptionSheet& s, auto&) { s.extras.drop_letters = 4; });
    click(row, std::uint8_t{5});
    EXPECT_EQ(read_sheet().extras.drop_letters, 4);
}

TEST_F(OptionRows, TableColourRows) {
    click(to_header_fill_chosen(fields(&OptionSheet::table)), std::uint64_t{6});
    click(to_text_chosen(fields(&OptionSheet::table)), std::uint64_t{3});
    EXPECT_EQ(read_sheet().table.values.heading_fill, 6u);
    EXPECT_EQ(read_sheet().table.values.text_colour, std::optional<std::optional<std::uint64_t>>(3u));
    to_colour_none_chosen(fields(&OptionSheet::table), TableColour::Text)(h.window(), h.app);
    EXPECT_EQ(read_sheet().table.values.text_colour,
              std::optional<std::optional<std::uint64_t>>(std::optional<std::uint64_t>()));
}

TEST_F(OptionRows, ExportRows) {
    click(export_range_chosen(fields(&OptionSheet::exporting)), std::uint8_t{2});
    click(export_dpi_chosen(fields(&OptionSheet::exporting)), std::uint32_t{600});
    EXPECT_EQ(read_sheet().exporting.range, sheets::ExportRange::Numbers);
    EXPECT_EQ(read_sheet().exporting.request.resolution, 600u);
}

TEST_F(OptionRows, StyleAndContentsRows) {
    sheet.update(h.app, [](OptionSheet& s, auto&) { s.toc.resize(2); });
    click(style_align_chosen(fields(&OptionSheet::style)), std::uint8_t{3});
    click(style_toc_chosen(fields(&OptionSheet::style)), std::uint8_t{2});
    click(toc_level_chosen(fields(&OptionSheet::toc), 1), std::uint8_t{3});
    click(toc_level_chosen(fields(&OptionSheet::toc), 2), std::uint8_t{1});
    EXPECT_EQ(read_sheet().style.align, text::AlignChoice::Justify);
    EXPECT_EQ(read_sheet().style.toc_level, 2);
    EXPECT_EQ(read_sheet().toc[1].level, 3);
    EXPECT_EQ(read_sheet().toc[0].level, 0);
}

TEST_F(OptionRows, AReleasedSheetsRowDoesNothing) {
    const SheetOptionClick row = section_style_chosen(fields(&OptionSheet::section));
    sheet = h.app.new_entity<OptionSheet>([](auto&) { return OptionSheet{}; });
    click(row, std::uint8_t{3});
    EXPECT_EQ(read_sheet().section.style, 0);
}

TEST_F(OptionRows, FillKindGoesToAGradientAndBack) {
    doc_format::DocumentState state = testing::sample_state();
    state.layout.pages.make_mut(0).items.make_mut()[0].appearance.fill = model::Solid{kRed, 1.0f};
    open(std::move(state));
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10, 11}, cx); });
    click(obj_fill_kind_chosen(handle), std::uint8_t{1});
    EXPECT_EQ(tab().history().steps.back().label.text(), "Colour");
    const auto& gradient = std::get<model::Gradient>(*item(10).appearance.fill);
    EXPECT_EQ(gradient.angle, 270.0f);
    ASSERT_EQ(gradient.stops.size(), 2u);
    EXPECT_EQ(gradient.stops[0].color, model::ColorRef(kRed));
    EXPECT_EQ(gradient.stops[1].color, model::ColorRef(model::SwatchRef{0}));
    // No fill: from swatch 1 to swatch 0.
    const auto& plain = std::get<model::Gradient>(*item(11).appearance.fill);
    EXPECT_EQ(plain.stops[0].color, model::ColorRef(model::SwatchRef{1}));
    EXPECT_EQ(plain.stops[1].color, model::ColorRef(model::SwatchRef{0}));

    click(obj_fill_kind_chosen(handle), std::uint8_t{0});
    EXPECT_EQ(item(10).appearance.fill, model::Paint(model::Solid{kRed, 1.0f}));
}

TEST_F(OptionRows, EditorRowsChangeTheSelection) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    click(wrap_mode_chosen(handle), std::uint8_t{1});
    EXPECT_EQ(tab().history().steps.back().label.text(), "Text around");
    EXPECT_EQ(item(10).appearance.wrap, (model::Wrap{model::WrapMode::BoundingBox, model::Insets::all(8.0)}));
    click(obj_dash_chosen(handle), std::uint8_t{2});
    EXPECT_EQ(item(10).appearance.stroke->dash, model::DashStyle::Dotted);
    click(obj_arrow_chosen(handle, true), std::uint8_t{3});
    EXPECT_EQ(item(10).appearance.stroke->end, model::Arrowhead::Circle);

    // A solid-filled or unfilled frame keeps its fill under the gradient shape row.
    const std::size_t before = steps();
    click(obj_gradient_shape_chosen(handle), std::uint8_t{1});
    EXPECT_EQ(steps(), before);

    gui::WeakEntity<Editor> gone;
    {
        gui::Entity<Editor> other =
            new_editor(h.app, h.window_id, {{}, {}, testing::recording_services(log), nullptr});
        gone = other.downgrade();
    }
    click(obj_dash_chosen(gone), std::uint8_t{1});
    click(ctx_transform_chosen(gone), std::uint8_t{1});
    EXPECT_EQ(steps(), before);
}

}  // namespace
}  // namespace quirel_app::editor::options
