#include <gtest/gtest.h>

#include <algorithm>

#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/canvas/overlay/overlay_parts.hpp"
#include "quirel_app/editor/canvas/overlay/tests/overlay_fixture.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

using canvas::CanvasOverlay;
using canvas::HiddenCharacterKind;
using testing::OverlayFixture;
namespace model = layout::model;

struct OverlayModel : OverlayFixture {};

// Which parts of the record are there, by name.
struct Part {
    const char* name;
    bool (*present)(const CanvasOverlay&);
    bool in_preview;
};

const Part kParts[] = {
    {"page labels", [](const CanvasOverlay& o) { return !o.page_labels.empty(); }, true},
    {"selection outlines", [](const CanvasOverlay& o) { return !o.selection_outlines.empty(); }, true},
    {"single selection", [](const CanvasOverlay& o) { return o.single_selection.has_value(); }, true},
    {"table cell", [](const CanvasOverlay& o) { return o.table_cell.has_value(); }, true},
    {"marquee", [](const CanvasOverlay& o) { return o.marquee.has_value(); }, true},
    {"margins", [](const CanvasOverlay& o) { return !o.margins.empty(); }, false},
    {"columns", [](const CanvasOverlay& o) { return !o.columns.empty(); }, false},
    {"bleed", [](const CanvasOverlay& o) { return !o.bleed.empty(); }, false},
    {"guides", [](const CanvasOverlay& o) { return !o.guides.empty(); }, false},
    {"baseline grid", [](const CanvasOverlay& o) { return !o.baseline_grid.empty(); }, false},
    {"frame edges", [](const CanvasOverlay& o) { return !o.frame_edges.empty(); }, false},
    {"template frame edges", [](const CanvasOverlay& o) { return !o.template_frame_edges.empty(); }, false},
    {"empty picture frames", [](const CanvasOverlay& o) { return !o.empty_picture_frames.empty(); }, false},
    {"overset markers", [](const CanvasOverlay& o) { return !o.overset_markers.empty(); }, false},
    {"threads", [](const CanvasOverlay& o) { return !o.threads.empty(); }, false},
    {"hidden characters", [](const CanvasOverlay& o) { return !o.hidden_characters.empty(); }, false},
    {"spelling marks", [](const CanvasOverlay& o) { return !o.spelling_marks.empty(); }, false},
    {"rulers", [](const CanvasOverlay& o) { return o.ruler_units.has_value(); }, false},
};

TEST_F(OverlayModel, PreviewKeepsThePageLabelsTheSelectionAndTheGesturesAndDropsTheRest) {
    select({40});
    tab().cell_selection = CellSelection{testing::kTableStory, 0, 0, 0};
    run([](Editor& e, gui::Window&, EditorContext&) { e.gesture = Marquee{{1, 1}, {5, 5}}; });
    for (const bool preview : {false, true}) {
        run([&](Editor& e, gui::Window&, EditorContext&) { e.preview_mode = preview; });
        const CanvasOverlay o = overlay();
        for (const Part& part : kParts)
            EXPECT_EQ(part.present(o), !preview || part.in_preview)
                << part.name << (preview ? " in preview" : "");
    }
}

TEST_F(OverlayModel, PagesGetTheirMarginsBleedColumnsAndGuidesByTheirSide) {
    const CanvasOverlay o = overlay();
    ASSERT_EQ(o.margins.size(), 3u);
    const auto first = placement(0);
    const auto left_page = placement(1);
    // A right-hand page has the inside margin on the left, a left-hand page on the right.
    EXPECT_EQ(o.margins[0][0], (geometry::Point{first.x + 15, first.y + 20}));
    EXPECT_EQ(o.margins[0][2], (geometry::Point{first.x + 175, first.y + 270}));
    EXPECT_EQ(o.margins[1][0], (geometry::Point{left_page.x + 25, left_page.y + 20}));
    EXPECT_EQ(o.margins[1][2], (geometry::Point{left_page.x + 185, left_page.y + 270}));
    EXPECT_EQ(o.bleed[0][0], (geometry::Point{first.x - 6, first.y - 5}));
    EXPECT_EQ(o.bleed[1][0], (geometry::Point{left_page.x - 8, left_page.y - 5}));
    EXPECT_EQ(o.bleed[1][2], (geometry::Point{left_page.x + 206, left_page.y + 307}));
    EXPECT_EQ(o.columns.size(), 3u * 4u);  // two gaps a page, two edges a gap
    ASSERT_EQ(o.guides.size(), 2u);
    EXPECT_EQ(o.guides[0].a, (geometry::Point{left_page.x + 50, left_page.y - 20}));
    EXPECT_EQ(o.guides[1].b, (geometry::Point{left_page.x + 220, left_page.y + 100}));
    // 40, 52, ... up to 292 on each page.
    EXPECT_EQ(o.baseline_grid.size(), 3u * 22u);
    EXPECT_EQ(o.baseline_grid[0].a, (geometry::Point{first.x + 15, first.y + 40}));
}

TEST_F(OverlayModel, AGridStartingBelowThePageGivesNoLines) {
    auto state = testing::overlay_state();
    state.layout.setup.baseline_grid.start = 301;
    open(std::move(state));
    EXPECT_TRUE(overlay().baseline_grid.empty());
}

TEST_F(OverlayModel, AShownAreaLeavesOutThePagesOutsideItAndKeepsTheRestAsTheyWere) {
    const CanvasOverlay full = overlay();
    const auto all = placements();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& page = all[i];
        const geometry::Rect inside{page.x + 1, page.y + 1, page.x + page.width - 1,
                                    page.y + page.height - 1};
        const CanvasOverlay part = run(
            [&](Editor& e, gui::Window&, EditorContext&) { return build_overlay(e, all_on(), 1.0, inside); });
        ASSERT_EQ(part.page_labels.size(), 1u) << "page " << page.page_index;
        EXPECT_EQ(part.page_labels[0].text, full.page_labels[i].text);
        ASSERT_EQ(part.margins.size(), 1u);
        EXPECT_EQ(part.margins[0], full.margins[i]);
        EXPECT_LE(part.frame_edges.size(), full.frame_edges.size());
        EXPECT_EQ(part.ruler_origin, full.ruler_origin)
            << "the rulers follow the current page wherever it is";
    }
    const CanvasOverlay none = run([&](Editor& e, gui::Window&, EditorContext&) {
        return build_overlay(e, all_on(), 1.0, geometry::Rect{-5000, -5000, -4000, -4000});
    });
    EXPECT_TRUE(none.page_labels.empty());
    EXPECT_TRUE(none.margins.empty());
    EXPECT_TRUE(none.hidden_characters.empty());
}

TEST_F(OverlayModel, TemplateFramesAreSolidWhileTheTemplateIsEditedAndPagesHaveNoLabels) {
    CanvasOverlay o = overlay();
    EXPECT_EQ(o.template_frame_edges.size(), 1u);
    EXPECT_EQ(o.page_labels.size(), 3u);
    EXPECT_EQ(o.page_labels[0].text, "1");
    tab().history().edited_template = testing::kTemplate;
    o = overlay();
    EXPECT_TRUE(o.page_labels.empty());
    EXPECT_TRUE(o.template_frame_edges.empty());
    EXPECT_FALSE(o.frame_edges.empty());
}

TEST_F(OverlayModel, SelectionOutlinesTakeTheLayerColourAndOnlyALoneSelectionWithoutCaretHasHandles) {
    select({testing::kTurned});
    CanvasOverlay o = overlay();
    ASSERT_EQ(o.selection_outlines.size(), 1u);
    ASSERT_TRUE(o.single_selection.has_value());
    EXPECT_EQ(*o.single_selection, o.selection_outlines[0].quad);
    // Turned by 30°: the top edge rises to the right.
    const auto& q = *o.single_selection;
    EXPECT_NEAR(q[1].x - q[0].x, 40 * std::cos(std::numbers::pi / 6), 1e-9);
    EXPECT_NEAR(q[1].y - q[0].y, 20, 1e-9);
    EXPECT_EQ(o.selection_outlines[0].color, gui::rgb(0x4f7cff));

    select({testing::kSecondLayerShape, testing::kBlueLayerShape});
    o = overlay();
    ASSERT_EQ(o.selection_outlines.size(), 2u);
    EXPECT_FALSE(o.single_selection.has_value());
    EXPECT_EQ(o.selection_outlines[0].color, gui::rgb(0x4f7cff));
    EXPECT_EQ(o.selection_outlines[1].color, std::nullopt);

    select({testing::kTurned});
    caret_at(testing::kMisspeltStory, 0, 0, 0);
    o = overlay();
    EXPECT_EQ(o.selection_outlines.size(), 1u);
    EXPECT_FALSE(o.single_selection.has_value());
}

TEST(LayerColour, ReadsHexadecimalBehindAnyNumberOfHashes) {
    const struct {
        const char* text;
        std::optional<gui::Rgba> colour;
    } cases[] = {
        {"#4f7cff", gui::rgb(0x4f7cff)},
        {"##4f7cff", gui::rgb(0x4f7cff)},
        {"4f7cff", gui::rgb(0x4f7cff)},
        {"+ff", gui::rgb(0x0000ff)},
        {"#ff4f7cff", gui::rgb(0x4f7cff)},
        {"blue", std::nullopt},
        {"+", std::nullopt},
        {"-1", std::nullopt},
        {"#123456789", std::nullopt},
        {"", std::nullopt},
        {"#12 34", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(layer_colour(c.text), c.colour) << c.text;
    const gui::Rgba blue = *layer_colour("#4f7cff");
    EXPECT_EQ(canvas_edit::pasteboard_rgb8(blue), (color_management::Rgb8{79, 124, 255}));
}

TEST_F(OverlayModel, HoverLooksFiftyPointsAroundAPage) {
    const auto page = placement(0);
    for (const auto& [dx, hovered] : {std::pair{-40.0, true}, std::pair{-60.0, false}}) {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            e.last_pointer = geometry::Point{page.x + dx, page.y + 250};
        });
        EXPECT_EQ(overlay().hover.has_value(), hovered) << dx;
    }
    select({testing::kOverhanging});
    EXPECT_FALSE(overlay().hover.has_value());  // the selected item is not hovered
}

TEST_F(OverlayModel, AStoryThatDoesNotFitShowsItsMarkerAndWhenSelectedItsThread) {
    CanvasOverlay o = overlay();
    EXPECT_EQ(o.overset_markers.size(), 1u);
    EXPECT_TRUE(o.threads.empty());
    select({40});
    o = overlay();
    ASSERT_EQ(o.threads.size(), 1u);
    const auto page = placement(0);
    EXPECT_EQ(o.threads[0].a, (geometry::Point{page.x + 90, page.y + 40}));
    EXPECT_EQ(o.threads[0].b, (geometry::Point{page.x + 20, page.y + 60}));
    EXPECT_TRUE(o.story_ends.empty());  // it does not fit
    auto display = OverlayFixture::all_on();
    display.threads = false;
    EXPECT_TRUE(overlay(display).threads.empty());
}

// Deep in a book the placed pages keep their origins; pages not placed, and pages past the limit, have
// none.
TEST(PagePlacerTest, OriginsOfThePagesPlacedOnly) {
    const std::uint64_t limit = model::kPageLimit;
    const struct {
        std::vector<std::uint64_t> placed;
        std::pair<std::uint64_t, std::uint64_t> pages;
    } cases[] = {{{}, {0, 0}},
                 {{limit}, {0, 0}},
                 {{0}, {0, 1}},
                 {{1502, 1500}, {1500, 1503}},
                 {{1500, 1500, limit + 3}, {1500, 1501}}};
    for (const auto& c : cases) {
        std::vector<layout::scene::PagePlacement> placements;
        for (std::size_t i = 0; i < c.placed.size(); ++i)
            placements.push_back({100.0 * double(c.placed[i]) + double(i), 0, 100, 100, c.placed[i], 0});
        const overlay_parts::PagePlacer placer(placements);
        EXPECT_EQ(placer.pages(), c.pages) << c.placed.size() << " placed";
        for (std::uint64_t page = c.pages.first > 0 ? c.pages.first - 1 : 0; page <= c.pages.second; ++page) {
            // The first placement of a page gives its origin.
            const auto first = std::ranges::find(c.placed, page);
            const auto origin = placer.origin(page);
            ASSERT_EQ(origin.has_value(), first != c.placed.end() && page < limit) << "page " << page;
            if (origin) {
                EXPECT_EQ(origin->x, 100.0 * double(page) + double(first - c.placed.begin()));
            }
        }
    }
}

// The caret's story threads only frames on placed pages to each other; with the frames known to be in page
// order the same threads come out.
TEST(StoryPorts, ThreadsJoinOnlyFramesOnPlacedPages) {
    layout::compose::ComposedStory story;
    story.story_id = testing::kThreadStory;
    // Frames on pages 0 to 5, two of them on page 3.
    for (const std::uint64_t page : {0, 1, 2, 3, 3, 4, 5}) {
        layout::compose::ChainFrame frame;
        frame.page_index = page;
        frame.x0 = double(story.frames.size());
        frame.x1 = frame.x0 + 1;
        frame.y1 = 1;
        story.frames.push_back(frame);
    }
    const TextCaret caret{std::nullopt, testing::kThreadStory, {0, 0}, {0, 0}};
    const struct {
        std::vector<std::uint64_t> placed;
        std::size_t threads;
    } cases[] = {{{}, 0},     {{0}, 0},    {{0, 1}, 1},
                 {{3}, 1},    {{2, 3}, 2}, {{5}, 0},
                 {{4, 5}, 1}, {{0, 5}, 0}, {{0, 1, 2, 3, 4, 5}, 6}};
    for (const auto& c : cases) {
        std::vector<layout::scene::PagePlacement> placements;
        for (const std::uint64_t page : c.placed)
            placements.push_back({100.0 * double(page), 0, 100, 100, page, page});
        const overlay_parts::PagePlacer placer(placements);
        std::vector<std::vector<canvas::OverlaySegment>> threads;
        for (const bool in_order : {false, true}) {
            story.frames_in_page_order = in_order;
            CanvasOverlay o;
            overlay_parts::add_story_ports(o, story, overlay_parts::TextState{{}, &caret}, placer);
            EXPECT_EQ(o.threads.size(), c.threads) << c.placed.size() << " pages, in order " << in_order;
            threads.push_back(o.threads);
        }
        ASSERT_EQ(threads[0].size(), threads[1].size());
        for (std::size_t t = 0; t < threads[0].size(); ++t) {
            EXPECT_EQ(threads[0][t].a, threads[1][t].a);
            EXPECT_EQ(threads[0][t].b, threads[1][t].b);
        }
    }
}

TEST_F(OverlayModel, HiddenCharactersMarkSpacesTabsAndParagraphEnds) {
    auto count = [](const CanvasOverlay& o, HiddenCharacterKind kind) {
        return std::ranges::count(o.hidden_characters, kind, &canvas::HiddenCharacterMark::kind);
    };
    const CanvasOverlay o = overlay();
    EXPECT_GE(count(o, HiddenCharacterKind::Space), 1);
    EXPECT_EQ(count(o, HiddenCharacterKind::Tab), 1);
    EXPECT_GE(count(o, HiddenCharacterKind::EndOfParagraph), 2);
    for (const auto& mark : o.hidden_characters) EXPECT_LT(mark.mark.a.y, mark.mark.b.y);
    auto display = OverlayFixture::all_on();
    display.hidden_chars = false;
    EXPECT_TRUE(overlay(display).hidden_characters.empty());
}

TEST_F(OverlayModel, TheWordHoldingACollapsedCaretHasNoSquiggleUntilTheCaretLeaves) {
    const CanvasOverlay before = overlay();
    ASSERT_EQ(before.spelling_marks.size(), 1u);
    EXPECT_FALSE(before.spelling_pending);
    const auto page = placement(0);
    EXPECT_GT(before.spelling_marks[0].a.y, page.y + 180);
    for (const std::size_t at : {6u, 8u, 11u}) {  // "wrold" runs from 6 to 11
        caret_at(testing::kMisspeltStory, 0, at, at);
        EXPECT_TRUE(overlay().spelling_marks.empty()) << at;
    }
    caret_at(testing::kMisspeltStory, 0, 2, 2);
    EXPECT_EQ(overlay().spelling_marks.size(), 1u);
    caret_at(testing::kMisspeltStory, 0, 6, 8);  // a range
    const CanvasOverlay ranged = overlay();
    EXPECT_EQ(ranged.spelling_marks.size(), 1u);
    EXPECT_FALSE(ranged.text_selection.empty());
    EXPECT_FALSE(ranged.caret.has_value());
}

TEST_F(OverlayModel, ACollapsedCaretShowsWhileItsBlinkIsOn) {
    caret_at(testing::kMisspeltStory, 0, 3, 3);
    EXPECT_TRUE(overlay().caret.has_value());
    run([](Editor& e, gui::Window&, EditorContext&) { e.caret_shown = false; });
    EXPECT_FALSE(overlay().caret.has_value());
}

TEST_F(OverlayModel, TheSelectedCellIsPlacedOnItsFramesPage) {
    tab().cell_selection = CellSelection{testing::kTableStory, 0, 1, 1};
    const CanvasOverlay o = overlay();
    ASSERT_TRUE(o.table_cell.has_value());
    const auto page = placement(0);
    const auto& cell = *o.table_cell;
    EXPECT_GE(cell[0].x, page.x + 20);
    EXPECT_LE(cell[2].x, page.x + 100);
    EXPECT_GT(cell[2].y, cell[0].y);
}

// Text selected in a cell is drawn as selected body text is, inside the cell and without a caret; an
// anchor where the caret is draws the caret alone.
TEST_F(OverlayModel, TextSelectedInACellIsDrawnAsBodyTextsIs) {
    doc_format::DocumentState state = testing::overlay_state();
    model::Story* story = model::find_story_mut(state.layout, testing::kTableStory);
    ASSERT_NE(story, nullptr);
    std::get<model::Table>(story->blocks.make_mut(0)).cells[3].paragraphs = {testing::paragraph("ab")};
    open(std::move(state));
    tab().cell_selection = CellSelection{testing::kTableStory, 0, 1, 1, std::nullopt, model::TextPos{0, 2},
                                         model::TextPos{0, 0}};
    const CanvasOverlay o = overlay();
    ASSERT_TRUE(o.table_cell.has_value());
    ASSERT_EQ(o.text_selection.size(), 1u);
    EXPECT_FALSE(o.caret.has_value());
    const auto& box = o.text_selection[0];
    EXPECT_GE(box[0].x, (*o.table_cell)[0].x);
    EXPECT_LT(box[0].x, box[1].x);
    EXPECT_LE(box[1].x, (*o.table_cell)[1].x);
    EXPECT_GE(box[0].y, (*o.table_cell)[0].y);
    EXPECT_LE(box[2].y, (*o.table_cell)[2].y);
    tab().cell_selection->anchor = model::TextPos{0, 2};
    const CanvasOverlay collapsed = overlay();
    EXPECT_TRUE(collapsed.text_selection.empty());
    EXPECT_TRUE(collapsed.caret.has_value());
}

TEST_F(OverlayModel, DragsAndThePenShowTheirPreviews) {
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.tool = shape_tool(ShapeTool::Line);
        e.gesture = CreateGesture{{10, 10}, {50, 30}, {}};
    });
    CanvasOverlay o = overlay();
    EXPECT_EQ(o.create_kind, canvas::CreateKind::Line);
    EXPECT_EQ(o.create_rect.b, (geometry::Point{50, 30}));
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.gesture.reset();
        e.tool = Tool{ToolKind::Pen};
        e.pen_path = PenPath{{{{0, 0}, {0, 0}}, {{100, 0}, {0, 20}}}, {}};
        e.last_pointer = geometry::Point{200, 0};
    });
    o = overlay();
    EXPECT_EQ(o.pen_anchors.size(), 2u);
    ASSERT_EQ(o.pen_handles.size(), 1u);
    EXPECT_EQ(o.pen_handles[0].a, (geometry::Point{100, -20}));
    EXPECT_GT(o.pen_path.size(), 3u);  // the curves come as chords
    EXPECT_EQ(o.pen_path.back(), (geometry::Point{200, 0}));
}

TEST_F(OverlayModel, ThePreferencesComeFromTheSettings) {
    shell::Preferences preferences;
    preferences.rulers = true;
    preferences.guides = false;
    h.app.set_global(shell::SettingsGlobal{std::make_shared<shell::PreferencesStore>(preferences)});
    const CanvasOverlay o =
        run([&](Editor& e, gui::Window&, EditorContext& cx) { return build_canvas_overlay(e, cx.app()); });
    EXPECT_TRUE(o.margins.empty());
    ASSERT_TRUE(o.ruler_units.has_value());
    EXPECT_EQ(o.ruler_origin, (geometry::Point{placement(0).x, placement(0).y}));
}

TEST(OverlayModelWithoutDocument, GivesAnEmptyRecord) {
    struct Empty : editor::testing::EditorFixture {
        void TestBody() override {}
    } fixture;
    const CanvasOverlay o = fixture.run([](Editor& e, gui::Window&, EditorContext&) {
        return build_overlay(e, OverlayFixture::all_on(), 1);
    });
    EXPECT_TRUE(o.page_labels.empty());
    EXPECT_FALSE(o.ruler_units.has_value());
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
