#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/model/item_copy.hpp"
#include "quirel_app/editor/handlers/glyph_sheet.hpp"
#include "quirel_app/editor/handlers/tests/text/text_commands_fixture.hpp"
#include "quirel_app/editor/handlers/text_outlines.hpp"
#include "quirel_app/editor/sheets/document_edits.hpp"

namespace quirel_app::editor::testing {
namespace {

using model::Para;

Para line(std::string_view text) {
    return model::new_paragraph(std::nullopt, text);
}

model::Run painted(std::string text, std::uint32_t paint) {
    model::Run run;
    run.text = std::move(text);
    run.props->paint = paint;
    return run;
}

model::Run special(model::RunSpecial what) {
    model::Run run;
    run.special = std::move(what);
    return run;
}

TEST_F(TextCommands, TheIndexListsTermsByPageAndIsRewrittenInPlace) {
    // Paragraph k starts frame k, on page k: "Apple" on pages 3 and 7, "apple" on 5 and 7.
    std::vector<std::vector<model::Item>> pages;
    std::vector<Id> frames;
    model::BlockList blocks;
    for (Id k = 0; k < 7; ++k) {
        pages.push_back({text_frame(50 + k, 40)});
        frames.push_back(50 + k);
        Para para = line("x");
        if (k) para.start = model::ParaStart::NextFrame;
        if (k == 2 || k == 6) para.runs.push_back(special(model::IndexTerm{"Apple"}));
        if (k == 4 || k == 6) para.runs.push_back(special(model::IndexTerm{"apple"}));
        blocks.push_back(para);
    }
    open(text_document(pages, {story_of(40, blocks, frames)}));
    put_caret(40, {0, 0});
    act<quirel::GenerateIndex>(on_generate_index);
    EXPECT_FALSE(tab().caret.has_value());
    EXPECT_EQ(last_label(), "Index");
    ASSERT_EQ(doc().stories.size(), 2u);
    const Id index = doc().stories[1]->id;
    ASSERT_EQ(story(index).blocks.size(), 2u);
    EXPECT_EQ(para(index, 0).style, "h2");
    EXPECT_EQ(model::paragraph_text(para(index, 0)), "Index");
    EXPECT_EQ(model::paragraph_text(para(index, 1)), "Apple, 3, 7, 5");
    EXPECT_EQ(read().current()->history().selection, story(index).frames);

    const std::size_t before = steps();
    act<quirel::GenerateIndex>(on_generate_index);
    EXPECT_EQ(doc().stories.size(), 2u);
    EXPECT_EQ(steps(), before);  // the same text again

    // The index is written when generated: a section prefix reaches it when it is generated again.
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::PageNumbering numbering;
        numbering.prefix = "A-";
        sheets::apply_page_numbering(e, numbering, w, cx);
    });
    EXPECT_EQ(model::paragraph_text(para(index, 1)), "Apple, 3, 7, 5");
    act<quirel::GenerateIndex>(on_generate_index);
    EXPECT_EQ(doc().stories.size(), 2u) << "rewritten in place";
    EXPECT_EQ(model::paragraph_text(para(index, 1)), "Apple, A-3, A-7, A-5");

    open(text_document({{text_frame(50, 40)}}, {story_of(40, {line("none")}, {50})}));
    act<quirel::GenerateIndex>(on_generate_index);
    EXPECT_EQ(toast(), text().textcmd_no_index_entries);
    EXPECT_EQ(doc().stories.size(), 1u);
}

TEST(GlyphOutlinePen, MapsFontUnitsThroughTheSlantAndTheRun) {
    text_engine::FontHandleData face;
    face.skew = 12.0f;
    const geometry::Affine run{1, 0, 0, 1, 5, 7};
    const text_engine::PathPen pen = glyph_outline_pen(face, 20.0f, 0.5f, 30.0, 40.0, run);
    const double s = 20.0 / 1000, t = std::tan(12.0 * std::numbers::pi / 180.0);
    const geometry::Point p = pen.transform().apply(geometry::Point{100, 200});
    EXPECT_NEAR(p.x, 5 + 30 + s * 0.5 * 100 - s * t * 200, 1e-9);
    EXPECT_NEAR(p.y, 7 + 40 - s * 200, 1e-9);
}

TEST_F(TextCommands, TextIntoShapesMakesOnePathPerColourInTheFramesPlace) {
    model::Item plain = text_frame(50, 40);
    plain.appearance.opacity = 0.5f;
    plain.appearance.blend = model::BlendMode::Multiply;
    plain.name = "caption";
    model::Item filled = text_frame(51, 41, {0, 300, 200, 400});
    filled.appearance.fill = model::Solid{model::SwatchRef{2}, 1.0f};
    Para coloured;
    coloured.runs = {painted("red ", 6), painted("blue", 8)};
    open(text_document({{shape(49), plain, filled, text_frame(52, 42), text_frame(53, 42)}},
                       {story_of(40, {line("one colour")}, {50}), story_of(41, {coloured}, {51}),
                        story_of(42, {line("threaded")}, {52, 53})}));

    select({52});
    const std::size_t before = steps();
    act<quirel::CreateOutlines>(on_create_outlines);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(toast(), text().textcmd_outlines_refused);

    select({50, 51});
    act<quirel::CreateOutlines>(on_create_outlines);
    EXPECT_EQ(last_label(), "Text into shapes");
    const std::vector<model::Item>& items = *doc().pages[0].items;
    ASSERT_EQ(items.size(), 5u);
    const model::Item& path = items[1];
    ASSERT_TRUE(std::holds_alternative<model::Shape>(path.kind));
    EXPECT_EQ(path.name, "caption");
    EXPECT_EQ(path.appearance.opacity, 0.5f);
    EXPECT_EQ(path.appearance.blend, model::BlendMode::Multiply);
    EXPECT_TRUE(path.transform == geometry::Affine::identity());

    const auto* group = std::get_if<model::Group>(&items[2].kind);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->items.size(), 3u);
    EXPECT_EQ(group->items[0].appearance, filled.appearance);
    const auto colour = [&](std::size_t i) {
        return std::get<model::Color>(std::get<model::Solid>(*group->items[i].appearance.fill).color);
    };
    EXPECT_EQ(colour(1), model::resolve_swatch_color(doc().swatches, model::SwatchRef{5}));
    EXPECT_EQ(colour(2), model::resolve_swatch_color(doc().swatches, model::SwatchRef{7}));
    EXPECT_EQ(read().current()->history().selection, (std::vector<Id>{path.id, items[2].id}));
    undo();
    EXPECT_NE(find_document_item(doc(), 50), nullptr);
}

TEST_F(TextCommands, SpecialCharactersListWhatTheCaretsFontShows) {
    Para para = line("x");
    para.runs[0].props->font = model::FontRequest{"DejaVu Sans", 400, false, 100};
    open(text_document({{text_frame(50, 40)}}, {story_of(40, {para}, {50})}));
    put_caret(40, {0, 1});
    act<quirel::SpecialCharacters>(on_special_characters);
    EXPECT_EQ(width, 520);
    const auto glyphs = recorded<glyphs::GlyphSheet>();
    EXPECT_EQ(glyphs.font_name, "DejaVu Sans");
    ASSERT_EQ(glyphs.characters.size(), 1200u);
    EXPECT_EQ(glyphs.characters.front(), U'!');
    const auto has = [&](char32_t c) {
        return std::find(glyphs.characters.begin(), glyphs.characters.end(), c) != glyphs.characters.end();
    };
    EXPECT_TRUE(has(0x00AD));
    EXPECT_FALSE(has(0x00A0));
}

TEST_F(TextCommands, CopiedShapesGoIntoTextAsOneGroupAndAReleasedObjectComesBack) {
    model::Item look = shape(60);
    look.appearance.opacity = 0.25f;
    model::Item holder = shape(61);
    holder.kind = model::Group{{text_frame(62, 41)}};
    open(text_document({{text_frame(50, 40), shape(10), shape(11), holder}},
                       {story_of(40, {line("ab")}, {50}), story_of(41, {line("in")}, {62})}));
    const auto copy_of = [&](std::vector<Id> ids) {
        const model::CopiedItems copied = model::copy_items(doc(), ids, 0);
        run([&](Editor& e, gui::Window&, EditorContext&) { e.copied = copied; });
    };
    put_caret(40, {0, 1});
    copy_of({61});
    act<quirel::PasteIntoText>(on_paste_into_text);
    EXPECT_EQ(toast(), text().textcmd_no_frames_in_text);

    copy_of({10, 11});
    act<quirel::PasteIntoText>(on_paste_into_text);
    EXPECT_EQ(last_label(), "Object in text");
    ASSERT_EQ(para(40, 0).runs.size(), 3u);
    const auto& object = std::get<model::AnchoredObject>(*para(40, 0).runs[1].special);
    ASSERT_TRUE(std::holds_alternative<model::Group>(object.item->kind));
    EXPECT_EQ(std::get<model::Group>(object.item->kind).items.size(), 2u);
    EXPECT_EQ(doc().pages[0].items->size(), 4u);
    EXPECT_EQ(tab().caret->head, (model::TextPos{0, 4}));

    // Release an inline shape with a look of its own.
    Para inline_shape = line("a");
    inline_shape.runs.push_back(special(model::AnchoredObject{look}));
    open(text_document({{text_frame(50, 40)}}, {story_of(40, {inline_shape}, {50})}));
    put_caret(40, {0, 0});
    act<quirel::ReleaseObject>(on_release_object);
    EXPECT_EQ(toast(), text().textcmd_release_refused);
    put_caret(40, {0, 4});
    act<quirel::ReleaseObject>(on_release_object);
    EXPECT_EQ(last_label(), "Release Object");
    ASSERT_EQ(doc().pages[0].items->size(), 2u);
    EXPECT_EQ(doc().pages[0].items->back().appearance.opacity, 0.25f);
    EXPECT_EQ(model::paragraph_text(para(40, 0)), "a");
    EXPECT_FALSE(tab().caret.has_value());
    undo();
    EXPECT_EQ(doc().pages[0].items->size(), 1u);
    EXPECT_EQ(para(40, 0).runs.size(), 2u);
}

}  // namespace
}  // namespace quirel_app::editor::testing
