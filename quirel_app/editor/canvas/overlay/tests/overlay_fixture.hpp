#pragma once

#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "quirel_app/editor/canvas/overlay/overlay_model.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/spell_checker.hpp"

namespace quirel_app::editor::canvas_edit::testing {

namespace model = layout::model;
using editor::testing::EditorFixture;
using editor::testing::paragraph;

// Rejects the words it was told and offers the guesses it was given; learns and ignores alike.
struct ListChecker final : shell::SpellChecker {
    std::set<std::string, std::less<>> misspelled{"wrold"};
    std::vector<std::string> guesses{"world"};
    bool check_word(std::string_view word, std::string_view) override { return !misspelled.contains(word); }
    std::vector<std::string> word_guesses(std::string_view, std::string_view) override { return guesses; }
    void learn_word(std::string_view word) override { misspelled.erase(std::string(word)); }
    void ignore_word(std::string_view word) override { misspelled.erase(std::string(word)); }
    std::vector<std::string> spelling_languages() override { return {"en"}; }
};

inline model::Item frame_item(model::Id id, model::ItemKind kind, model::Rect bounds, model::Id layer = 1) {
    model::Item item;
    item.id = id;
    item.kind = std::move(kind);
    item.bounds = bounds;
    item.layer = layer;
    return item;
}

inline model::TextFrame text_of(model::Id story) {
    model::TextFrame frame;
    frame.story = story;
    return frame;
}

inline constexpr model::Id kTurned = 42;
inline constexpr model::Id kSecondLayerShape = 43;
inline constexpr model::Id kBlueLayerShape = 44;
inline constexpr model::Id kTableFrame = 45;
inline constexpr model::Id kMisspeltFrame = 46;
inline constexpr model::Id kOverhanging = 48;
inline constexpr model::Id kThreadStory = 60;
inline constexpr model::Id kTableStory = 61;
inline constexpr model::Id kMisspeltStory = 62;
inline constexpr model::Id kTemplate = 20;

// Facing pages 200 × 300 pt (0 alone, then 1 and 2) with margins, three columns, bleed, guides and a
// baseline grid. Page 0: a story threaded through frames 40 and 41 that does not fit, a shape turned by
// 30° on a layer coloured "#4f7cff" (42), shapes on layers "##4f7cff" (43) and "blue" (44), a table (45),
// a frame with the misspelled "wrold" (46) and a shape overhanging the page's left edge (48). Page 1 shows
// template 20, whose right side holds text frame 21; page 2 holds an empty picture frame 47.
inline doc_format::DocumentState overlay_state() {
    model::Document d = model::default_styles(model::Setup{});
    d.setup.width = 200;
    d.setup.height = 300;
    d.setup.facing = true;
    d.setup.margins = {20, 30, 15, 25};
    d.setup.columns = 3;
    d.setup.gutter = 10;
    d.setup.bleed = {5, 6, 7, 8};
    d.setup.baseline_grid = {40, 12, true};
    for (const auto& [id, colour] :
         {std::pair<model::Id, const char*>{1, "#4f7cff"}, {2, "##4f7cff"}, {3, "blue"}}) {
        model::Layer layer;
        layer.id = id;
        layer.color = colour;
        d.layers.push_back(layer);
    }

    model::Master master;
    master.id = kTemplate;
    master.right.items = model::ItemList(std::vector{frame_item(21, text_of(63), {20, 250, 180, 280})});
    master.left.items = master.right.items;
    d.masters.push_back(master);
    d.pages.resize(3);

    model::Item turned = frame_item(kTurned, model::Shape{model::Rectangle{}}, {0, 0, 40, 20});
    turned.transform = geometry::Affine::translate(120, 40) * geometry::Affine::rotate(std::numbers::pi / 6);
    d.pages.make_mut(0).items = model::ItemList(
        std::vector{frame_item(40, text_of(kThreadStory), {20, 20, 90, 40}),
                    frame_item(41, text_of(kThreadStory), {20, 60, 90, 80}), turned,
                    frame_item(kSecondLayerShape, model::Shape{model::Rectangle{}}, {120, 100, 160, 120}, 2),
                    frame_item(kBlueLayerShape, model::Shape{model::Rectangle{}}, {120, 130, 160, 150}, 3),
                    frame_item(kTableFrame, text_of(kTableStory), {20, 100, 100, 160}),
                    frame_item(kMisspeltFrame, text_of(kMisspeltStory), {20, 180, 180, 220}),
                    frame_item(kOverhanging, model::Shape{model::Rectangle{}}, {-70, 240, 10, 260})});
    d.pages.make_mut(1).master = kTemplate;
    d.pages.make_mut(1).guides = {{50, true}, {100, false}};
    d.pages.make_mut(2).items =
        model::ItemList(std::vector{frame_item(47, model::ImageFrame{}, {20, 20, 120, 120})});

    model::Story thread;
    thread.id = kThreadStory;
    thread.frames = {40, 41};
    thread.blocks = {
        paragraph("one two three four five six seven eight nine ten eleven twelve thirteen "
                  "fourteen fifteen sixteen seventeen eighteen nineteen twenty")};
    model::Table table;
    table.columns = {40, 40};
    table.rows = {20, 20};
    for (std::uint64_t r = 0; r < 2; ++r)
        for (std::uint64_t c = 0; c < 2; ++c) {
            model::Cell cell;
            cell.row = r;
            cell.column = c;
            table.cells.push_back(cell);
        }
    model::Story with_table;
    with_table.id = kTableStory;
    with_table.frames = {kTableFrame};
    with_table.blocks = {table};
    model::Story misspelt;
    misspelt.id = kMisspeltStory;
    misspelt.frames = {kMisspeltFrame};
    misspelt.blocks = {paragraph("hello wrold\tagain")};
    model::Story on_template;
    on_template.id = 63;
    on_template.frames = {21};
    on_template.blocks = {paragraph("template")};
    for (model::Story* s : {&thread, &with_table, &misspelt, &on_template})
        d.stories.push_back(base::Cow<model::Story>(*s));
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

struct OverlayFixture : EditorFixture {
    std::shared_ptr<ListChecker> checker = std::make_shared<ListChecker>();
    void SetUp() override {
        open(overlay_state());
        run([&](Editor& e, gui::Window&, EditorContext&) {
            spelling::spelling_service(e).checker = checker;
            e.check_spelling = true;
        });
    }
    std::vector<layout::scene::PagePlacement> placements() {
        return current_layout(tab()).placements.to_vector();
    }
    layout::scene::PagePlacement placement(std::uint64_t page) {
        for (const auto& p : placements())
            if (p.page_index == page) return p;
        return {};
    }
    canvas::CanvasOverlay overlay(OverlayDisplay display = all_on()) {
        return run([&](Editor& e, gui::Window&, EditorContext&) { return build_overlay(e, display, 1.0); });
    }
    static OverlayDisplay all_on() { return {true, true, true, true, true, true, true}; }
    void select(std::vector<model::Id> ids) { tab().history().selection = std::move(ids); }
    void caret_at(model::Id story, std::size_t paragraph, std::size_t anchor, std::size_t head) {
        tab().caret = TextCaret{std::nullopt, story, {paragraph, anchor}, {paragraph, head}};
    }
};

}  // namespace quirel_app::editor::canvas_edit::testing
