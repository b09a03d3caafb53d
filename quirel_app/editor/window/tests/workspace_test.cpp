#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/headless.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/bars/pages_strip.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"
#include "quirel_app/editor/print_check/print_check.hpp"
#include "quirel_app/editor/window/hint.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"
#include "quirel_app/editor/window/title_texts.hpp"
#include "quirel_app/editor/window/workspace.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::window::testing {
namespace {

using WorkspaceTest = WindowFixture;

void commit_page_change(Editor& e, std::size_t pages) {
    auto& history = e.current()->history();
    auto state = history.current_state();
    state.layout.pages.resize(pages);
    doc::commit_step(history, &texts::UndoTexts::undo_pages_add, std::move(state), {},
                     std::chrono::steady_clock::now());
    invalidate_step_cache(e);
}

TEST_F(WorkspaceTest, DocumentTabsShowFromTheSecondDocument) {
    open(editor::testing::sample_state(), "One");
    EXPECT_FALSE(has("doc-tabs"));
    open(editor::testing::sample_state(), "Two");
    ASSERT_TRUE(has("doc-tabs"));
    // The strip names its tabs after itself and their keys.
    EXPECT_TRUE(has("doc-tabs-doc-0"));
    EXPECT_TRUE(has("doc-tabs-doc-1"));
    ASSERT_TRUE(h.input().click("doc-tabs-doc-0"));
    settle();
    EXPECT_EQ(read().current_tab, 0u);
}

TEST_F(WorkspaceTest, ATabMarkFollowsTheSavedStep) {
    open();
    run([](Editor& e, gui::Window&, EditorContext&) { EXPECT_FALSE(tab_marked_unsaved(*e.current())); });
    run([](Editor& e, gui::Window&, EditorContext&) { commit_page_change(e, 4); });
    run([](Editor& e, gui::Window&, EditorContext&) { EXPECT_TRUE(tab_marked_unsaved(*e.current())); });
    // A text import has no saved step.
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.current()->history().saved_step.reset();
        (void)doc::undo_step(e.current()->history());
        EXPECT_TRUE(tab_marked_unsaved(*e.current()));
    });
}

TEST_F(WorkspaceTest, AnOpenedFileOfAnotherFormatIsShownUnsavedUntilSavedAsADocument) {
    open();
    run([](Editor& e, gui::Window&, EditorContext&) {
        DocumentTab& tab = *e.current();
        tab.session.file_path = "/tmp/Brochure.idml";
        tab.session.imported = true;
        ASSERT_EQ(tab.history().saved_step, tab.history().current_step);
        EXPECT_TRUE(tab_marked_unsaved(tab));
        EXPECT_EQ(document_status(tab), "Not saved yet");
        tab.session.imported = false;
        EXPECT_FALSE(tab_marked_unsaved(tab));
        EXPECT_EQ(document_status(tab), "Saved");
    });
}

TEST_F(WorkspaceTest, ClosingAnUnchangedTabClosesItAndAnEditedOneAsks) {
    open(editor::testing::sample_state(), "One");
    open(editor::testing::sample_state(), "Two");
    run([](Editor& e, gui::Window&, EditorContext&) { commit_page_change(e, 4); });
    settle();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { close_document_tab(e, 1, w, cx); });
    settle();
    EXPECT_EQ(read().tabs.size(), 2u);
    EXPECT_EQ(log->prompts.size(), 1u);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { close_document_tab(e, 0, w, cx); });
    settle();
    EXPECT_EQ(read().tabs.size(), 1u);
    EXPECT_EQ(log->prompts.size(), 1u);
}

TEST_F(WorkspaceTest, HidingThePanelsWidensTheCanvasAndKeepsTheTab) {
    open();
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.inspector_tab = 1;
        cx.notify();
    });
    settle();
    ASSERT_TRUE(has("inspector"));
    const float canvas = node("canvas")->bounds.size.width;
    const float inspector = node("inspector")->bounds.size.width;
    EXPECT_EQ(inspector, inspector_width);
    const float rail = node("canvas")->bounds.origin.x;
    const auto toggle = [this] {
        run([](Editor& e, gui::Window&, EditorContext& cx) {
            e.panels_shown = !e.panels_shown;
            cx.notify();
        });
        settle();
    };
    toggle();
    EXPECT_FALSE(has("inspector"));
    EXPECT_FLOAT_EQ(node("canvas")->bounds.size.width, canvas + inspector + rail);
    toggle();
    ASSERT_TRUE(has("inspector"));
    EXPECT_EQ(read().inspector_tab, 1);
}

TEST_F(WorkspaceTest, AChosenInspectorTabIsRemembered) {
    open();
    ASSERT_TRUE(has("inspector-tabs"));
    EXPECT_EQ(texts("inspector-tabs"), "Design|Styles|Pages");
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.inspector_tab = 3;
        cx.notify();
    });
    settle();
    EXPECT_NE(texts("inspector-tabs").find("Print check"), std::string::npos);
    // The page lists the findings, or says the document is ready.
    const bool ready = run([](Editor& e, gui::Window&, EditorContext& cx) {
        return print_check::print_check_findings(e, cx.app())->empty();
    });
    EXPECT_EQ(shows("Ready to print"), ready);
    EXPECT_EQ(inspector_tab_labels(true, 0).size(), 4u);
    EXPECT_EQ(inspector_tab_labels(false, 0).size(), 3u);
    run([](Editor& e, gui::Window&, EditorContext& cx) { workspace::choose_panel_tab(e, 7, cx); });
    EXPECT_EQ(read().inspector_tab, 3);
    EXPECT_EQ(shell::current_settings(h.app).panel_tab, 3);
    // And saved in the data folder's preferences, which a background task writes.
    std::string saved;
    for (int i = 0; i < 300 && saved.find("\"panel_tab\"") == std::string::npos; ++i) {
        h.app.wait_for_work(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
        h.app.run_until_idle();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
            if (entry.path().filename() == "preferences.json") {
                std::ifstream in(entry.path());
                saved.assign(std::istreambuf_iterator<char>(in), {});
            }
    }
    const auto key = saved.find("\"panel_tab\"");
    ASSERT_NE(key, std::string::npos) << saved;
    EXPECT_EQ(saved.substr(saved.find_first_not_of(": ", key + 11), 1), "3");
}

TEST_F(WorkspaceTest, AtFiveHundredPagesTheStripScrollsAndFollowsTheCurrentPage) {
    auto state = editor::testing::sample_state();
    state.layout.setup.facing = false;
    state.layout.pages.resize(501);
    open(std::move(state));
    const gui::Bounds strip = node("pages-strip")->bounds;
    const float width = bars::strip_page_width(
        layout::model::page_size(read().current()->history().current_state().layout, 0));
    // A spread far from the strip's scroll position is not built at all.
    const auto in_strip = [&](std::string_view id) {
        const gui::FrameNode* n = node(id);
        return n && n->bounds.left() >= strip.left() && n->bounds.right() <= strip.right();
    };
    const auto label = [&](std::string_view text) -> gui::Bounds {
        for (const auto& n : h.window().frame_record().nodes)
            if (n.text == text) return n.bounds;
        ADD_FAILURE() << "no label " << text;
        return {};
    };
    // Every spread of a frame keeps its thumbnail's size, its label and its mark, whatever the count.
    const auto check_spreads = [&](std::size_t from, std::size_t to) {
        for (std::size_t p = from; p < to; ++p) {
            SCOPED_TRACE(p);
            const gui::Bounds page = node("strip-page-" + std::to_string(p))->bounds;
            EXPECT_EQ(page.size.height, 64);
            EXPECT_NEAR(page.size.width, width, 0.01);
            const gui::Bounds spread = node("strip-spread-" + std::to_string(p))->bounds;
            EXPECT_GE(spread.size.width, std::max(width, label(std::to_string(p + 1)).size.width) + 12);
            EXPECT_LE(label(std::to_string(p + 1)).right(), label(std::to_string(p + 2)).left());
        }
    };
    check_spreads(0, 3);
    EXPECT_TRUE(in_strip("strip-spread-0"));
    EXPECT_FALSE(in_strip("strip-spread-100"));

    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        const double page[] = {250};
        commands::go_to_page_number(e, page, 501, w, cx);
    });
    settle();
    EXPECT_EQ(read().current()->current_page, 249u);
    EXPECT_TRUE(in_strip("strip-spread-249")) << node("strip-spread-249")->bounds.left();
    EXPECT_FALSE(in_strip("strip-spread-0"));
    check_spreads(247, 251);

    // Clicking a shown page keeps the strip where it is; the wheel moves it across.
    const float before = node("strip-spread-249")->bounds.left();
    h.input().click("strip-page-250");
    settle();
    EXPECT_EQ(read().current()->current_page, 250u);
    EXPECT_EQ(node("strip-spread-249")->bounds.left(), before);
    h.input().scroll(node("strip-page-250")->bounds.center(), {0, -3});
    settle();
    EXPECT_LT(node("strip-spread-249")->bounds.left(), before);
}

TEST_F(WorkspaceTest, TheStripOfABookBuildsTheSpreadsNearItsScrollPositionInTheirPlaces) {
    auto state = editor::testing::sample_state();
    state.layout.setup.facing = true;
    state.layout.pages.resize(1000);
    // Labels wider than their pages: a spread's width is its label's.
    layout::model::Section section;
    section.prefix = "Appendix ";
    state.layout.sections = {section};
    open(std::move(state));
    const gui::Bounds strip = node("pages-strip")->bounds;
    // The numbers of the spreads built, in order.
    const auto built = [&] {
        std::vector<std::size_t> spreads;
        for (const auto& n : h.window().frame_record().nodes)
            if (n.id.starts_with("strip-spread-")) spreads.push_back(std::stoul(n.id.substr(13)));
        return spreads;
    };
    const auto in_strip = [&](std::string_view id) {
        const gui::FrameNode* n = node(id);
        return n && n->bounds.left() >= strip.left() && n->bounds.right() <= strip.right();
    };
    EXPECT_TRUE(in_strip("strip-spread-0"));
    EXPECT_LT(built().size(), 100u);

    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        const double page[] = {700};
        commands::go_to_page_number(e, page, 1000, w, cx);
    });
    settle();
    ASSERT_EQ(read().current()->current_page, 699u);
    EXPECT_TRUE(in_strip("strip-spread-350"));
    EXPECT_TRUE(in_strip("strip-page-700"));
    EXPECT_TRUE(shows("Appendix 700 and Appendix 701"));
    const std::vector<std::size_t> near = built();
    ASSERT_FALSE(near.empty());
    EXPECT_LT(near.size(), 100u);
    EXPECT_FALSE(has("strip-spread-0"));

    // Spreads built in two places of the strip sit where the whole strip would put them: scrolled by
    // the wheel, a spread moves by exactly the wheel's pixels however many spreads before it were built.
    const float before = node("strip-spread-350")->bounds.left();
    h.input().scroll(node("strip-page-700")->bounds.center(), {0, 12});
    settle();
    ASSERT_TRUE(has("strip-spread-350"));
    EXPECT_NE(built().front(), near.front());
    EXPECT_NEAR(node("strip-spread-350")->bounds.left(), before + 240, 0.05);
    // At the far end, the last spread is built and the Add pages button follows it.
    h.input().scroll(node("strip-page-700")->bounds.center(), {0, -4000});
    settle();
    ASSERT_TRUE(has("strip-spread-499"));
    EXPECT_TRUE(in_strip("add-pages"));
    EXPECT_NEAR(node("add-pages")->bounds.left(), node("strip-spread-499")->bounds.right() + 6, 0.05);
}

TEST_F(WorkspaceTest, NoPagesStripWhileATemplateIsEdited) {
    open();
    EXPECT_TRUE(has("pages-strip"));
    EXPECT_TRUE(has("add-pages"));
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->history().edited_template = 20;
        cx.notify();
    });
    settle();
    EXPECT_FALSE(has("pages-strip"));
    EXPECT_EQ(texts("hint"), "What you add here shows on every page that uses this template.");
    EXPECT_TRUE(has("master-banner"));
    EXPECT_TRUE(has("back-to-pages"));
    // A template the document no longer has shows no banner.
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->history().edited_template = 99;
        cx.notify();
    });
    settle();
    EXPECT_FALSE(has("master-banner"));
}

TEST(PageTemplateText, NamesTheCurrentPagesTemplate) {
    layout::model::Document d;
    layout::model::Master m;
    m.id = 5;
    m.name = "Main";
    d.masters.push_back(m);
    d.pages.resize(2);
    d.pages.make_mut(0).master = 5;
    d.pages.make_mut(1).master = 9;
    EXPECT_EQ(page_template_text(d, 0), "Page template: Main");
    EXPECT_EQ(page_template_text(d, 1), "No template");
    EXPECT_EQ(page_template_text(d, 7), "No template");
}

TEST(HintText, TheFirstRuleThatAppliesWins) {
    struct Case {
        HintState state;
        std::string_view hint;
    };
    const Case cases[] = {
        {{.continue_pending = true, .caret = true},
         "Click an empty text frame or a page to continue the text there. Esc cancels."},
        {{.caret = true, .editing_template = true}, "Type to change the text. Esc stops typing."},
        {{.editing_template = true, .overset_selected = true},
         "What you add here shows on every page that uses this template."},
        {{.overset_selected = true, .selected = true},
         "The text does not fit. Click the red plus, then a page, to continue it there."},
        {{.selected = true},
         "Drag to move, drag a handle to resize, just outside a corner to turn. Shift keeps the shape."},
        {{}, "Click a frame to pick it, double-click to type in it."},
        {{.tool = Tool{ToolKind::DirectSelection}},
         "Drag a picture to choose the part of it the frame shows."},
        {{.tool = Tool{ToolKind::Transform}}, "Click something to select it, then drag to change it."},
        {{.selected = true, .tool = transform_tool(TransformMode::Turn)},
         "Drag around the selection to turn it. Shift keeps steps of 15°."},
        {{.selected = true, .tool = transform_tool(TransformMode::Scale)},
         "Drag away from the centre to make it bigger, towards it to make it smaller. Shift keeps the "
         "proportions."},
        {{.selected = true, .tool = transform_tool(TransformMode::Slant)},
         "Drag sideways to slant the selection."},
        {{.tool = Tool{ToolKind::Text}},
         "Drag to draw a text frame, click into one to type, or click the edge of a shape to type along it."},
        {{.tool = Tool{ToolKind::Frame}}, "Drag to draw a picture frame, then drop a picture on it."},
        {{.tool = shape_tool(ShapeTool::Line)}, "Drag from where the line starts to where it ends."},
        {{.tool = shape_tool(ShapeTool::Ellipse)}, "Drag to draw. Shift makes it even."},
        {{.tool = Tool{ToolKind::Table}}, "Drag where the table goes, then choose rows and columns."},
        {{.tool = Tool{ToolKind::Eyedropper}},
         "Select frames first, then click the one whose colours they should take."},
        {{.tool = Tool{ToolKind::Pen}}, "Click to place the first point. Drag to pull out a curve."},
        {{.pen_drawing = true, .tool = Tool{ToolKind::Pen}},
         "Click the first point to close the shape. Enter, Escape or a double-click keeps an open line."},
        {{.tool = Tool{ToolKind::Gradient}},
         "Drag across a frame or shape: the gradient runs from where you press to where you let go."},
        {{.tool = Tool{ToolKind::Hand}}, "Drag to move around the pages."},
        {{.tool = Tool{ToolKind::Zoom}}, "Click to zoom in, Alt-click to zoom out."},
    };
    for (const Case& c : cases) EXPECT_EQ(hint_text(c.state), c.hint) << c.hint;
}

}  // namespace
}  // namespace quirel_app::editor::window::testing
