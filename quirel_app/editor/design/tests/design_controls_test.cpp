#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/design/frame_controls.hpp"
#include "quirel_app/editor/design/look_controls.hpp"
#include "quirel_app/editor/design/para_controls.hpp"
#include "quirel_app/editor/design/text_controls.hpp"
#include "quirel_app/editor/design/value_rows.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor::design {
namespace {

namespace model = layout::model;
using testing::paragraph;
using testing::TextFixture;

constexpr gui::ClickEvent kClick{};

struct DesignTab : TextFixture {
    gui::WeakEntity<Editor> handle = editor.downgrade();
    std::size_t steps() { return tab().history().steps.size(); }
    std::string_view last_label() { return tab().history().steps.back().label.text(); }
    const model::Para& para(std::size_t i) { return std::get<model::Para>(story().blocks[i]); }
    const model::Item& item(Id id) { return *find_document_item(tab().history().current_state().layout, id); }
    void open_items(const std::function<void(model::Document&)>& change = {}) {
        doc_format::DocumentState state = testing::sample_state();
        if (change) change(state.layout);
        open(std::move(state));
    }
};

// A number field's closure and what it should have stored, for one control.
struct NumberCase {
    const char* name;
    std::function<NumChange(gui::WeakEntity<Editor>)> row;
    double typed;
    std::function<bool(const model::CharProps&, const model::ParaProps&)> stored;
};

TEST_F(DesignTab, SpacingFieldsClampAndABareCaretCoversItsParagraph) {
    const NumberCase cases[] = {
        {"tracking 3000", text_tracking_changed, 3000,
         [](const model::CharProps& c, const model::ParaProps&) { return c.tracking == 2000.0f; }},
        {"shift -600", text_shift_changed, -600,
         [](const model::CharProps& c, const model::ParaProps&) { return c.baseline_shift == -500.0f; }},
        {"leading 0", text_leading_changed, 0,
         [](const model::CharProps&, const model::ParaProps& p) {
             return p.leading && p.leading->value == 1.0f;
         }},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        open_story({paragraph("hello"), paragraph("world")});
        put_caret({1, 2});
        const std::size_t before = steps();
        c.row(handle)(c.typed, h.window(), h.app);
        ASSERT_EQ(steps(), before + 1);
        EXPECT_EQ(last_label(), "Spacing");
        ASSERT_EQ(para(1).runs.size(), 1u);
        EXPECT_TRUE(c.stored(*para(1).runs[0].props, para(1).props));
        EXPECT_EQ(*para(0).runs[0].props, model::CharProps{});
    }
}

TEST_F(DesignTab, TextToggles) {
    open_story({paragraph("hello"), paragraph("world")});
    put_caret({0, 3});
    on_text_toggle(handle, TextLook::Strike, false)(kClick, h.window(), h.app);
    EXPECT_EQ(last_label(), "Text look");
    ASSERT_EQ(para(0).runs.size(), 1u);
    EXPECT_EQ(para(0).runs[0].props->strikethrough, true);

    // A selection ending at offset 0 of a paragraph leaves that paragraph.
    put_caret({0, 0}, {1, 0});
    on_text_toggle(handle, TextLook::SmallCaps, false)(kClick, h.window(), h.app);
    EXPECT_EQ(para(0).runs[0].props->caps, model::Caps::SmallCaps);
    EXPECT_FALSE(para(1).runs[0].props->caps);

    // Switching off caps clears small caps too.
    on_text_toggle(handle, TextLook::Caps, true)(kClick, h.window(), h.app);
    EXPECT_EQ(para(0).runs[0].props->caps, model::Caps::Normal);
}

TEST_F(DesignTab, AnEmptyParagraphGetsOneEmptyRunHowEverOftenItChanges) {
    open_story({paragraph("")});
    put_caret({0, 0});
    on_text_toggle(handle, TextLook::Subscript, false)(kClick, h.window(), h.app);
    on_text_toggle(handle, TextLook::Strike, false)(kClick, h.window(), h.app);
    ASSERT_EQ(para(0).runs.size(), 1u);
    EXPECT_EQ(para(0).runs[0].text, "");
    EXPECT_EQ(para(0).runs[0].props->position, model::Position::Subscript);
    EXPECT_EQ(para(0).runs[0].props->strikethrough, true);
}

TEST_F(DesignTab, ColourChipAndLanguageChangeTheCaretsParagraph) {
    open_story({paragraph("hello")});
    put_caret({0, 1});
    on_text_colour_chip(handle, 7)(kClick, h.window(), h.app);
    EXPECT_EQ(last_label(), "Colour");
    EXPECT_EQ(para(0).runs[0].props->paint, 8u);

    const auto menu = para_language_menu(handle);
    ASSERT_EQ(menu.size(), 12u);
    EXPECT_EQ(menu[0].label, "Document language");
    EXPECT_EQ(menu[2].label, "Deutsch");
    menu[2].on_select(h.window(), h.app);
    EXPECT_EQ(last_label(), "Language");
    EXPECT_EQ(para(0).runs[0].props->language, model::ThreeState<std::string>("de"));
    menu[0].on_select(h.window(), h.app);
    EXPECT_EQ(para(0).runs[0].props->language, model::set_to_none<std::string>());
}

TEST_F(DesignTab, ParagraphFieldsClamp) {
    open_story({paragraph("hello")});
    put_caret({0, 1});
    para_field_changed(handle, ParagraphLength::SpaceBefore)(2500, h.window(), h.app);
    para_field_changed(handle, ParagraphLength::IndentFirst)(-2500, h.window(), h.app);
    EXPECT_EQ(last_label(), "Paragraph");
    EXPECT_EQ(para(0).props->space_before, 2000.0f);
    EXPECT_EQ(para(0).props->indent_first, -2000.0f);
    para_keep_toggled(handle)(true, h.window(), h.app);
    ASSERT_TRUE(para(0).props->keep);
    EXPECT_EQ(para(0).props->keep->with_next, 2);
}

TEST_F(DesignTab, NoDocumentNoTextAndAGoneEditorMakeNoStep) {
    // Without a document.
    text_tracking_changed(handle)(10, h.window(), h.app);
    on_text_toggle(handle, TextLook::Strike, false)(kClick, h.window(), h.app);
    // Without a caret or text frame.
    open_story({paragraph("hello")});
    const std::size_t before = steps();
    text_tracking_changed(handle)(10, h.window(), h.app);
    para_list_toggled(handle)(true, h.window(), h.app);
    EXPECT_EQ(steps(), before);

    gui::WeakEntity<Editor> gone;
    {
        gui::Entity<Editor> other =
            new_editor(h.app, h.window_id, {{}, {}, testing::recording_services(log), nullptr});
        gone = other.downgrade();
    }
    put_caret({0, 1});
    text_tracking_changed(gone)(10, h.window(), h.app);
    on_text_toggle(gone, TextLook::Strike, false)(kClick, h.window(), h.app);
    para_list_toggled(gone)(true, h.window(), h.app);
    wrap_gap_changed(gone, doc_format::Units::Points, 10)(5, h.window(), h.app);
    EXPECT_EQ(steps(), before);
}

TEST_F(DesignTab, FrameRows) {
    open_items([](model::Document& d) {
        model::Item frame = testing::shape(50);
        frame.kind = model::TextFrame{};
        std::get<model::TextFrame>(frame.kind).path = model::PathText{};
        d.pages.make_mut(2).items = model::ItemList(std::vector{frame});
    });
    wrap_gap_changed(handle, doc_format::Units::Points, 10)(5, h.window(), h.app);
    EXPECT_EQ(last_label(), "Text around");
    ASSERT_TRUE(item(10).appearance.wrap);
    EXPECT_EQ(*item(10).appearance.wrap, (model::Wrap{model::WrapMode::None, model::Insets::all(5.0)}));

    path_start_changed(handle, 50)(150, h.window(), h.app);
    EXPECT_EQ(last_label(), "Frame");
    EXPECT_EQ(std::get<model::TextFrame>(item(50).kind).path->start, 1.0);
    path_lift_changed_once(handle, doc_format::Units::Picas, 50)(1.5, h.window(), h.app);
    EXPECT_EQ(std::get<model::TextFrame>(item(50).kind).path->shift, 18.0);
    frame_inset_changed(handle, doc_format::Units::Millimetres, 50)(2000, h.window(), h.app);
    EXPECT_EQ(item(50).appearance.inset, model::Insets::all(1000.0));
    frame_flag_toggled(handle, FrameFlag::Balance, 50)(false, h.window(), h.app);
    EXPECT_TRUE(std::get<model::TextFrame>(item(50).kind).balance);
}

TEST_F(DesignTab, LookRows) {
    open_items([](model::Document& d) {
        model::Item& ten = d.pages.make_mut(0).items.make_mut()[0];
        ten.appearance.fill = model::Gradient{};
    });
    gradient_angle_changed(handle, {10})(-30, h.window(), h.app);
    EXPECT_EQ(std::get<model::Gradient>(*item(10).appearance.fill).angle, 330.0f);
    stroke_width_changed(handle, {11})(2, h.window(), h.app);
    EXPECT_EQ(last_label(), "Outline");
    ASSERT_TRUE(item(11).appearance.stroke);
    EXPECT_EQ(item(11).appearance.stroke->width, 2.0);
    EXPECT_EQ(item(11).appearance.stroke->paint, model::Paint(model::Solid{model::SwatchRef{1}, 1.0f}));
    corner_radius_changed(handle, doc_format::Units::Millimetres, {11})(5, h.window(), h.app);
    EXPECT_EQ(item(11).appearance.corner_radius, 14.173228346456694);
    opacity_changed(handle, {12})(50, h.window(), h.app);
    EXPECT_EQ(last_label(), "Look");
    EXPECT_EQ(item(13).appearance.opacity, 0.5f);
    EXPECT_FALSE(item(12).appearance.opacity);
    const auto blends = blend_menu(handle, {11});
    ASSERT_EQ(blends.size(), 16u);
    EXPECT_EQ(blends[15].label, "Luminosity");
    blends[2].on_select(h.window(), h.app);
    EXPECT_EQ(item(11).appearance.blend, model::BlendMode::Screen);
}

TEST_F(DesignTab, EffectsRows) {
    open_items([](model::Document& d) {
        d.pages.make_mut(0).items.make_mut()[1].appearance.fade = model::Fade{false, 0.8f, 0.3f, 45.0};
    });
    // The row in cm shows points as centimetres and stores centimetres as points.
    NumRow row = object_field_row({10}, doc_format::Units::Centimetres, "shadow-x", 28.346456692913385,
                                  "Across", std::nullopt, items::ShadowField::X, handle);
    EXPECT_EQ(row.field.value, 1.0);
    EXPECT_EQ(row.field.suffix, "cm");
    EXPECT_EQ(row.field.decimals, 2);
    row.field.on_change(2, h.window(), h.app);
    EXPECT_EQ(last_label(), "Shadow");
    EXPECT_EQ(item(10).appearance.shadow->x, 56.69291338582677);

    NumRow far = object_field_row({11}, doc_format::Units::Millimetres, "shadow-x", 0, "Across", std::nullopt,
                                  items::ShadowField::X, handle);
    far.field.on_change(600, h.window(), h.app);
    ASSERT_TRUE(item(11).appearance.shadow);
    EXPECT_TRUE(item(11).appearance.shadow->on);
    EXPECT_EQ(item(11).appearance.shadow->x, 500.0);

    NumRow strength = object_field_row({10}, doc_format::Units::Millimetres, "shadow-opacity", 60, "Strength",
                                       '%', items::ShadowField::Opacity, handle);
    EXPECT_EQ(strength.field.value, 60.0);
    EXPECT_EQ(strength.field.suffix, "%");
    EXPECT_EQ(strength.field.decimals, 0);
    strength.field.on_change(25, h.window(), h.app);
    EXPECT_EQ(item(10).appearance.shadow->opacity, 0.25f);

    fade_toggled(handle, {11})(true, h.window(), h.app);
    EXPECT_EQ(last_label(), "Fade");
    EXPECT_EQ(item(11).appearance.fade, (model::Fade{true, 0.0f, 1.0f, 0.0}));
    NumRow angle =
        object_text_row({11}, "fade-angle", "Direction", 0, "°", &document::set_fade_angle, handle);
    angle.field.on_change(-90, h.window(), h.app);
    EXPECT_EQ(item(11).appearance.fade->angle, 270.0);

    soft_edges_toggled(handle, {10})(true, h.window(), h.app);
    EXPECT_EQ(last_label(), "Soft edges");
    EXPECT_EQ(item(10).appearance.feather, 6.0);
}

}  // namespace
}  // namespace quirel_app::editor::design
