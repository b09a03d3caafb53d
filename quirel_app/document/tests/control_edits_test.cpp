#include "quirel_app/document/control_edits.hpp"

#include <gtest/gtest.h>

namespace quirel_app::document {
namespace {

namespace model = layout::model;

model::Cell cell_with(std::vector<model::Para> paragraphs) {
    model::Cell cell;
    cell.paragraphs = std::move(paragraphs);
    return cell;
}

TEST(CellEdits, BoldGivesEveryRunAFontWeight) {
    model::Cell empty = cell_with({model::Para{}});
    EXPECT_EQ(set_cell_bold(empty, true), 700);
    ASSERT_EQ(empty.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(empty.paragraphs[0].runs[0].props->font,
              (model::FontRequest{.family = "Arial", .weight = 700, .italic = false, .width = 100}));

    model::Para named;
    named.runs.emplace_back().props->font =
        model::FontRequest{.family = "Lora", .weight = 700, .italic = true, .width = 80};
    model::Cell cell = cell_with({named});
    EXPECT_EQ(set_cell_bold(cell, false), 400);
    EXPECT_EQ(cell.paragraphs[0].runs[0].props->font,
              (model::FontRequest{.family = "Lora", .weight = 400, .italic = true, .width = 80}));
}

TEST(CellEdits, AlignmentReachesEveryParagraphAndNoRun) {
    model::Para para;
    para.runs.emplace_back().text = "a";
    model::Cell cell = cell_with({para, para});
    set_cell_alignment(cell, model::Align::center());
    for (const model::Para& p : cell.paragraphs) {
        EXPECT_EQ(p.props->align, model::Align::center());
        EXPECT_EQ(p.runs, para.runs);
    }
}

TEST(FadeEdits, SettersOnAnItemWithoutAFade) {
    struct Case {
        FadeSetter setter;
        double value;
        model::Fade fade;
    };
    const Case cases[] = {
        {set_fade_start, 150, {.on = true, .start = 1, .end = 1, .angle = 0}},
        {set_fade_start, -5, {.on = true, .start = 0, .end = 1, .angle = 0}},
        {set_fade_end, 25, {.on = true, .start = 0, .end = 0.25f, .angle = 0}},
        {set_fade_angle, -90, {.on = true, .start = 0, .end = 1, .angle = 270}},
        {set_fade_angle, 725, {.on = true, .start = 0, .end = 1, .angle = 5}},
    };
    for (const Case& c : cases) {
        model::Item item;
        apply_fade_setter(item, c.setter, c.value);
        EXPECT_EQ(item.appearance.fade, c.fade) << c.value;
    }
    model::Item off;
    off.appearance.fade = model::Fade{.on = false, .start = 0.5f, .end = 0.5f, .angle = 10};
    apply_fade_setter(off, set_fade_end, 100);
    EXPECT_EQ(off.appearance.fade, (model::Fade{.on = false, .start = 0.5f, .end = 1, .angle = 10}));
}

TEST(ExtrasEdits, EntriesAreMadeWithDefaultsAndValuesLimited) {
    const model::ColorRef black = model::Color{model::Process{model::Cmyk{0, 0, 0, 1}}};
    ExtrasEntries entries;
    set_extras_weight(entries, 0, 800);
    EXPECT_EQ(entries[0], (model::ParaRule{.on = false, .color = black, .weight = 500, .offset = 2.0}));
    set_extras_on(entries, 2, true);
    EXPECT_EQ(entries[2], (model::ParaRule{.on = true, .color = black, .weight = 1.0, .offset = 4.0}));
    set_extras_offset(entries, 1, -700);
    EXPECT_EQ(entries[1]->offset, -500);
    set_extras_weight(entries, 1, -3);
    EXPECT_EQ(entries[1]->weight, 0);
    set_extras_on(entries, 3, true);  // no such line
}

}  // namespace
}  // namespace quirel_app::document
