#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui_kit/theme.hpp"
#include "layout/model/tables.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "quirel_app/editor/inspector/design_groups.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/inspector/toggles.hpp"
#include "quirel_app/editor/tests/field_typing.hpp"
#include "ui/appearance.hpp"
#include "ui/interface_mode.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

constexpr Id kStory = 40;
constexpr Id kOther = 41;
constexpr Id kFrame = 50;
constexpr Id kOtherFrame = 51;
constexpr Id kPicture = 52;
constexpr Id kShape = 53;

Item text_frame(Id id, Id story) {
    Item item = box(id, {0, 0, 200, 100});
    model::TextFrame frame;
    frame.story = story;
    item.kind = frame;
    return item;
}

// Story 40 ("One" and a 3 × 4 table) in frame 50, story 41 ("Two") in frame 51, a picture frame and a shape.
doc_format::DocumentState design_state() {
    doc_format::DocumentState state =
        state_with({text_frame(kFrame, kStory), text_frame(kOtherFrame, kOther),
                    box(kPicture, {0, 200, 100, 300}), box(kShape, {0, 400, 50, 450})});
    model::Document& d = state.layout;
    d.pages.make_mut(0).items.make_mut()[2].kind = model::ImageFrame{};
    model::Story first;
    first.id = kStory;
    first.frames = {kFrame};
    first.blocks = {model::new_paragraph("body", "One"), model::new_table(3, 4, 1, 200)};
    model::Story second;
    second.id = kOther;
    second.frames = {kOtherFrame};
    second.blocks = {model::new_paragraph(std::nullopt, "Two")};
    d.stories.push_back(base::Cow<model::Story>(first));
    d.stories.push_back(base::Cow<model::Story>(second));
    return state;
}

constexpr const char* kGroups[] = {"design-fitting-group", "design-style-group", "design-text-group",
                                   "design-table-group", "design-picture-group"};

struct DesignTab : BarsFixture {
    DesignTab() {
        h.window().resize({320, 2400});
        show([](Editor& e, gui::Window& w, EditorContext& cx) {
            std::vector<gui::AnyElement> out;
            out.push_back(gui::div()
                              .id("inspector")
                              .w(gui::px(300))
                              .flex_col()
                              .bg(gui_kit::theme_color(cx.app(), "background"))
                              .text_color(gui_kit::theme_color(cx.app(), "foreground"))
                              .child(inspector_body(e, w, cx))
                              .into_element());
            return out;
        });
    }
    // This tab's groups in the order drawn.
    std::vector<std::string> groups() {
        redraw();
        const std::string dump = h.dump();
        std::vector<std::pair<std::size_t, std::string>> found;
        for (const char* id : kGroups)
            if (const auto at = dump.find(id); at != std::string::npos) found.emplace_back(at, id);
        std::ranges::sort(found);
        std::vector<std::string> out;
        for (auto& [at, id] : found) out.push_back(id.substr(7, id.size() - 13));
        return out;
    }
    void caret_in(Id story) { tab().caret = TextCaret{std::nullopt, story, {0, 1}, {0, 1}}; }
    // The cached layout as composition left it: the stories with their frames and overset flags.
    void composed(bool first_overset) {
        auto stories = std::make_shared<ComposedStories>(2);
        (*stories)[0].story_id = kStory;
        (*stories)[0].overset = first_overset;
        (*stories)[0].frames.emplace_back().item_id = kFrame;
        (*stories)[1].story_id = kOther;
        (*stories)[1].frames.emplace_back().item_id = kOtherFrame;
        StepLayout layout;
        layout.composition = std::move(stories);
        tab().layout_cache = std::move(layout);
    }
    bool selected(std::string_view id) {
        const std::string dump = h.dump();
        const auto at = dump.find("#" + std::string(id) + " ");
        return at != std::string::npos &&
               dump.substr(at, dump.find('\n', at) - at).find("selected") != std::string::npos;
    }
    const model::Story& story(Id id) { return *model::find_story(document(), id); }
    const model::Run& first_run() { return std::get<model::Para>(story(kStory).blocks[0]).runs.front(); }
};

using Groups = std::vector<std::string>;

TEST_F(DesignTab, ShowsItsGroupsInOrderForEachSelection) {
    EXPECT_EQ(groups(), Groups{}) << "no document";
    struct Case {
        const char* state;
        std::function<void(DesignTab&)> set_up;
        Groups expected;
    };
    const Case cases[] = {
        {"nothing selected", [](DesignTab&) {}, {}},
        {"a caret", [](DesignTab& f) { f.caret_in(kStory); }, {"style", "text"}},
        {"a caret in a selected cell",
         [](DesignTab& f) {
             f.caret_in(kStory);
             f.tab().cell_selection = CellSelection{kStory, 1, 0, 0};
         },
         {"style", "text", "table"}},
        {"a cell on a block that is no table",
         [](DesignTab& f) {
             f.caret_in(kStory);
             f.tab().cell_selection = CellSelection{kStory, 0, 0, 0};
         },
         {"style", "text"}},
        {"a picture frame", [](DesignTab& f) { f.select({kPicture}); }, {"picture"}},
        {"a shape", [](DesignTab& f) { f.select({kShape}); }, {}},
        {"two frames",
         [](DesignTab& f) {
             f.select({kPicture, kShape});
         },
         {}},
        {"a caret in an overset story",
         [](DesignTab& f) {
             f.caret_in(kStory);
             f.composed(true);
         },
         {"fitting", "style", "text"}},
        {"a caret in a story that fits",
         [](DesignTab& f) {
             f.caret_in(kOther);
             f.composed(true);
         },
         {"style", "text"}},
        {"a frame of an overset story, no caret",
         [](DesignTab& f) {
             f.select({kFrame});
             f.composed(true);
         },
         {"fitting", "style", "text"}},
        {"a frame of a story that fits",
         [](DesignTab& f) {
             f.select({kOtherFrame});
             f.composed(true);
         },
         {"style", "text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        open(design_state());
        c.set_up(*this);
        EXPECT_EQ(groups(), c.expected);
    }
}

TEST_F(DesignTab, TextGroupsShowTheCaretsText) {
    doc_format::DocumentState state = design_state();
    auto& runs = std::get<model::Para>(state.layout.stories.make_mut(0).make_mut().blocks.make_mut(0)).runs;
    runs.front().props->size = 10.0f;
    std::get<model::Para>(state.layout.stories.make_mut(0).make_mut().blocks.make_mut(0)).props->leading =
        model::Leading::automatic(1.2f);
    runs.front().props->caps = model::Caps::SmallCaps;
    runs.front().props->position = model::Position::Superscript;
    open(std::move(state));
    caret_in(kStory);
    redraw();
    EXPECT_TRUE(selected("quick-body"));
    for (const char* other : {"quick-h1", "quick-h2", "quick-quote", "quick-caption"})
        EXPECT_FALSE(selected(other)) << other;
    EXPECT_TRUE(shows("textbox#text-leading =12 ")) << "1.2 × 10 pt";
    EXPECT_TRUE(selected("t-caps"));
    EXPECT_TRUE(selected("t-small-caps"));
    EXPECT_TRUE(selected("t-sup"));
    EXPECT_TRUE(selected("text-colour-1")) << "no swatch colour of its own";
    EXPECT_FALSE(shows("text-shift"));
    ui::set_interface_mode(1, h.app);
    redraw();
    EXPECT_TRUE(shows("text-shift"));

    ASSERT_TRUE(h.input().click("t-small-caps"));
    redraw();
    EXPECT_EQ(first_run().props->caps, model::Caps::Normal);
    EXPECT_EQ(last_label(), "Text look");
    ASSERT_TRUE(h.input().click("t-sub"));
    redraw();
    EXPECT_EQ(first_run().props->position, model::Position::Subscript);
    EXPECT_FALSE(selected("t-sup"));
}

TEST_F(DesignTab, NumberRowsSendValuesWithinTheirRanges) {
    open(design_state());
    caret_in(kStory);
    redraw();
    struct Case {
        const char* field;
        const char* typed;
        float stored;
    };
    for (const Case& c : {Case{"text-tracking", "3000", 2000}, Case{"text-tracking", "-800", -500}}) {
        type_into(c.field, c.typed);
        EXPECT_EQ(first_run().props->tracking, c.stored) << c.typed;
    }
    type_into("text-leading", "0.5");
    const auto& leading = std::get<model::Para>(story(kStory).blocks[0]).props->leading;
    ASSERT_TRUE(leading.has_value());
    EXPECT_EQ(leading->value, 1.0f);
}

TEST_F(DesignTab, AnAltClickOnAPillClearsLocalChangesAndEnterNever) {
    doc_format::DocumentState state = design_state();
    std::get<model::Para>(state.layout.stories.make_mut(0).make_mut().blocks.make_mut(0))
        .runs.front()
        .props->size = 30.0f;
    open(std::move(state));
    caret_in(kStory);
    redraw();
    ASSERT_TRUE(h.input().click("quick-h1", gui::MouseButton::Left, gui::Modifiers{.alt = false}));
    redraw();
    EXPECT_EQ(first_run().props->size, 30.0f) << "a plain click keeps local changes";
    h.input().press("enter", gui::Modifiers{.alt = true});
    redraw();
    EXPECT_EQ(first_run().props->size, 30.0f) << "the keyboard never clears";
    ASSERT_TRUE(h.input().click("quick-body", gui::MouseButton::Left, gui::Modifiers{.alt = true}));
    redraw();
    EXPECT_FALSE(first_run().props->size.has_value());
}

TEST_F(DesignTab, LabelTogglesSetTheOppositeOfWhatTheyShowed) {
    open(design_state());
    std::vector<bool> set;
    const auto setter = [&set](model::CharProps& props, bool on) {
        set.push_back(on);
        props.strikethrough = on;
    };
    for (const bool selected : {true, false}) {
        show([&, selected](Editor&, gui::Window&, EditorContext& cx) {
            std::vector<gui::AnyElement> out;
            out.push_back(
                inspector::label_toggle("probe", "Probe", selected, cx.weak_entity(), setter, cx.app()));
            out.push_back(inspector::letter_toggle("plain", "X", false, {}, cx.app()));
            out.push_back(inspector::letter_toggle("bold", "Bold", true, {}, cx.app()));
            return out;
        });
        const std::size_t before = steps();
        tab().caret.reset();
        ASSERT_TRUE(h.input().click("probe"));
        EXPECT_EQ(steps(), before) << "nothing to set without text";
        caret_in(kStory);
        set.clear();
        ASSERT_TRUE(h.input().click("probe"));
        ASSERT_FALSE(set.empty());
        EXPECT_TRUE(std::ranges::all_of(set, [&](bool v) { return v == !selected; }));
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(last_label(), "Text look");
    }
    const std::string dump = h.dump();
    EXPECT_NE(dump.find("\"B\""), std::string::npos) << "only the first character";
    EXPECT_EQ(dump.find("\"Bold\""), std::string::npos);
}

TEST_F(DesignTab, PictureGroupNamesThePictureAndItsFit) {
    doc_format::DocumentState state = design_state();
    open(state);
    select({kPicture});
    redraw();
    EXPECT_TRUE(shows("Place picture"));
    EXPECT_FALSE(shows(" px"));
    EXPECT_FALSE(selected("pic-fit-0") || selected("pic-fit-1") || selected("pic-fit-2")) << "Manual";

    model::PictureAsset photo;
    photo.id = 7;
    photo.name = "photo.jpg";
    photo.width = 1200;
    photo.height = 800;
    state.layout.assets.push_back(photo);
    model::ImageFrame placed;
    placed.asset = 7;
    placed.fit = model::ImageFit::Center;
    state.layout.pages.make_mut(0).items.make_mut()[2].kind = placed;
    open(state);
    select({kPicture});
    redraw();
    EXPECT_TRUE(shows("photo.jpg, 1200 × 800 px"));
    EXPECT_TRUE(shows("Replace picture"));
    EXPECT_TRUE(selected("pic-fit-2"));
}

TEST_F(DesignTab, TableGroupSumsUpTheTableAndEditsItInOneStep) {
    doc_format::DocumentState state = design_state();
    model::Table wide = model::new_table(30, 3, 1, 180);
    wide.columns = {100, 50, 30};
    wide.cells[0].paragraphs.front().props->align = model::Align::justify(model::AlignKind::Left);
    wide.cells[0].props.fill = model::Paint{model::Solid{model::Color{}}};
    state.layout.stories.make_mut(1).make_mut().blocks.push_back(std::move(wide));
    open(state);
    caret_in(kStory);
    tab().cell_selection = CellSelection{kStory, 1, 0, 0};
    redraw();
    EXPECT_TRUE(shows("3 rows, 4 columns"));

    tab().cell_selection = CellSelection{kOther, 1, 0, 0};
    redraw();
    EXPECT_TRUE(selected("cell-align-0")) << "justified shows Left";
    EXPECT_TRUE(selected("cell-fill-none")) << "a solid colour that is no swatch";
    const std::size_t before = steps();
    ASSERT_TRUE(h.input().click("tb-distribute"));
    redraw();
    const auto& table = std::get<model::Table>(story(kOther).blocks[1]);
    EXPECT_EQ(table.columns, (std::vector<double>{60, 60, 60}));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Table");
    for (const auto& [typed, rows] : {std::pair{"25", 20u}, {"2.5", 3u}, {"-1", 0u}}) {
        type_into("tb-header", typed);
        EXPECT_EQ(std::get<model::Table>(story(kOther).blocks[1]).header_rows, rows) << typed;
    }

    state.layout.stories.make_mut(0).make_mut().blocks.make_mut(1) = model::new_table(1, 2, 0, 100);
    open(state);
    caret_in(kStory);
    tab().cell_selection = CellSelection{kStory, 1, 0, 0};
    EXPECT_TRUE(shows("1 rows, 2 columns") || (redraw(), shows("1 rows, 2 columns")));
}

TEST_F(DesignTab, TableButtonsAtTheEdgesChangeNothingAndSplitGivesSingleCells) {
    doc_format::DocumentState state = design_state();
    auto& blocks = state.layout.stories.make_mut(0).make_mut().blocks;
    blocks.make_mut(1) = model::new_table(1, 2, 0, 100);
    open(state);
    caret_in(kStory);
    tab().cell_selection = CellSelection{kStory, 1, 0, 1};
    redraw();
    const std::size_t before = steps();
    for (const char* button : {"tb-del-row", "tb-merge-right"}) {
        ASSERT_TRUE(h.input().click(button));
        redraw();
        EXPECT_EQ(steps(), before) << button;
    }

    model::Table spanned = model::new_table(2, 2, 0, 100);
    spanned.cells.resize(1);
    spanned.cells[0].row_span = 2;
    spanned.cells[0].column_span = 2;
    blocks.make_mut(1) = spanned;
    open(state);
    caret_in(kStory);
    tab().cell_selection = CellSelection{kStory, 1, 0, 0};
    redraw();
    ASSERT_TRUE(h.input().click("tb-split"));
    const auto& cells = std::get<model::Table>(story(kStory).blocks[1]).cells;
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_TRUE(std::ranges::all_of(
        cells, [](const model::Cell& c) { return c.row_span == 1 && c.column_span == 1; }));
    EXPECT_EQ(last_label(), "Table");
}

TEST_F(DesignTab, TextTooLongForTwelveShrinkStepsKeepsTheWarning) {
    doc_format::DocumentState state = state_with({text_frame(kFrame, kStory)});
    model::Story story;
    story.id = kStory;
    story.frames = {kFrame};
    for (int i = 0; i < 60; ++i)
        story.blocks.push_back(model::new_paragraph(std::nullopt, "Words that take a line."));
    state.layout.pages.make_mut(0).items.make_mut()[0].bounds = {0, 0, 200, 20};
    state.layout.stories.push_back(base::Cow<model::Story>(story));
    open(std::move(state));
    select({kFrame});
    (void)current_layout(tab());
    ASSERT_EQ(groups().front(), "fitting");
    const std::size_t before = steps();
    ASSERT_TRUE(h.input().click("fits-shrink"));
    (void)current_layout(tab());
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Smaller text");
    EXPECT_EQ(groups().front(), "fitting");
}

TEST_F(DesignTab, LooksAlikeLightAndDarkWithACaretInText) {
    open(design_state());
    caret_in(kStory);
    h.window().resize({320, 420});
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ui::apply_theme_mode(dark, h.app);
        redraw();
        ui::testing::expect_matches_reference(
            h.window(), "quirel_app/editor/inspector/tests/references",
            std::string("design_tab_caret_") + (dark ? "dark" : "light") + ".png");
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing
