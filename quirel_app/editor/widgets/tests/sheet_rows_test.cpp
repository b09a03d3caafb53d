#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/widgets/colour_rows.hpp"
#include "quirel_app/editor/widgets/export_cards.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"
#include "quirel_app/editor/widgets/setting_rows.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::widgets {
namespace {

namespace model = layout::model;
using View = gui::Context<gui_kit::testing::FunctionView>;
using Calls = std::vector<std::string>;

// The dump's line of the element with this id, empty when none was drawn.
std::string line_of(const gui::Window& window, const std::string& id) {
    std::istringstream lines(gui::headless::dump_tree(window));
    for (std::string line; std::getline(lines, line);)
        if (line.find("#" + id + " ") != std::string::npos) return line;
    return {};
}

bool has_state(const gui::Window& window, const std::string& id, const char* state) {
    return line_of(window, id).find(state) != std::string::npos;
}

// Records "name key" for every handler call.
RowAction record(Calls& calls, std::string name) {
    return [&calls, name](std::size_t key, gui::Window&, gui::App&) {
        calls.push_back(name + " " + std::to_string(key));
    };
}

// One of each list row, their handlers writing into `calls`.
struct ListRowsFixture : ::testing::Test {
    Calls calls;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, View& cx) {
            auto& app = cx.app();
            return gui::div()
                .flex_col()
                .w(gui::px(460))
                .child(history_step_row({"Move", 4, true}, record(calls, "jump"), app))
                .child(history_step_row({"Colour", 5, false}, record(calls, "jump"), app))
                .child(book_file_row("/books/Chapter one.folvane", 0, 1,
                                     {record(calls, "up"), record(calls, "down"), record(calls, "remove")},
                                     app))
                .child(book_file_row("/books/b.folvane", 1, 3,
                                     {record(calls, "up"), record(calls, "down"), record(calls, "remove")},
                                     app))
                .child(
                    library_item_row("Logo block", 2, record(calls, "place"), record(calls, "unlist"), app))
                .child(xref_target_row("Chapter 2", 0, 1, record(calls, "target"), app))
                .child(xref_target_row("Chapter 3", 1, 1, record(calls, "target"), app))
                .child(palette_row({"Save as", "Save As, copy", "secondary-shift-s"}, 0, record(calls, "run"),
                                   app))
                .child(palette_row({"Zoom in", "Zoom In", ""}, 1, record(calls, "run"), app))
                .into_element();
        },
        {480, 560}};
    const gui::Window& window() { return h.window(); }

    // The colour and face of the text drawn inside an element.
    const gui::TextRun* text_in(const std::string& id) {
        const gui::Bounds box = *h.bounds(id);
        for (const auto& p : h.window().scene().primitives)
            if (const auto* run = std::get_if<gui::TextRun>(&p); run && box.contains(run->origin)) return run;
        return nullptr;
    }
};

TEST_F(ListRowsFixture, ShowWhatTheirRecordsSay) {
    // An undone step is muted and drawn in another face than a done one.
    const gui::TextRun* done = text_in("history-step-4");
    const gui::TextRun* undone = text_in("history-step-5");
    ASSERT_TRUE(done && undone);
    EXPECT_EQ(undone->color, gui_kit::theme_color(h.app, "muted.foreground"));
    EXPECT_EQ(done->color, gui_kit::theme_color(h.app, "foreground"));
    EXPECT_NE(undone->face, done->face);
    EXPECT_FLOAT_EQ(h.bounds("history-step-4")->size.height, 28);

    struct Case {
        const char* id;
        const char* state;
        bool has;
    };
    const Case cases[] = {
        {"book-up-0", "disabled", true},      {"book-down-0", "disabled", true},
        {"book-remove-0", "disabled", false}, {"book-up-1", "disabled", false},
        {"book-down-1", "disabled", false},   {"xref-target-1", "selected", true},
        {"xref-target-0", "selected", false}, {"palette-row-0", "selected", true},
        {"palette-row-1", "selected", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(has_state(window(), c.id, c.state), c.has) << line_of(window(), c.id);

    const std::string dump = gui::headless::dump_tree(window());
    EXPECT_NE(dump.find("'Chapter one'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'1'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'Ctrl+Shift+S'"), std::string::npos) << dump;
    EXPECT_FLOAT_EQ(h.bounds("palette-row-0")->size.height, 34);
    EXPECT_FLOAT_EQ(h.bounds("lib-item-2")->size.height, 36);
}

TEST_F(ListRowsFixture, ClicksHandOverTheRowsKeyToTheirOwnHandlerOnly) {
    auto in = h.input();
    for (const char* id : {"history-step-5", "book-up-1", "book-down-1", "book-remove-0", "book-up-0",
                           "lib-remove-2", "lib-item-2", "xref-target-0", "palette-row-1"}) {
        // The pointer travels there, as a real one would, so no earlier tooltip stays in the way.
        ASSERT_TRUE(in.hover(id)) << id;
        ASSERT_TRUE(in.click(id)) << id;
        h.clock->advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(calls,
              (Calls{"jump 5", "up 1", "down 1", "remove 0", "unlist 2", "place 2", "target 0", "run 1"}));
}

TEST(SettingRows, PresetsMatchTheSheetEitherWayRoundWithinHalfAPoint) {
    struct Case {
        PageSize preset;
        PageSize sheet;
        bool same;
    };
    const Case cases[] = {{{595.3, 841.9}, {841.6, 595.0}, true},
                          {{595.3, 841.9}, {595.3, 841.9}, true},
                          {{595.3, 841.9}, {595.8, 841.9}, false},
                          {{612, 792}, {595.3, 841.9}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(same_page_size(c.preset, c.sheet), c.same) << c.preset.width << " " << c.sheet.width;

    Calls calls;
    gui_kit::testing::KitHarness h{[&](gui::Window&, View& cx) {
        const PageSize sheet{841.6, 595.0};
        return gui::div()
            .flex_col()
            .child(new_size_row("A4", {595.3, 841.9}, 0, sheet, doc_format::Units::Millimetres,
                                record(calls, "size"), cx.app()))
            .child(new_size_row("Letter", {612, 792}, 1, sheet, doc_format::Units::Millimetres,
                                record(calls, "size"), cx.app()))
            .into_element();
    }};
    EXPECT_TRUE(has_state(h.window(), "new-size-0", "selected"));
    EXPECT_FALSE(has_state(h.window(), "new-size-1", "selected"));
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'210 × 297 mm'"), std::string::npos)
        << gui::headless::dump_tree(h.window());
    ASSERT_TRUE(h.input().click("new-size-1"));
    EXPECT_EQ(calls, Calls{"size 1"});
}

TEST(SettingRows, LevelsNumbersAndTemplatePagesHandTheirRowOn) {
    std::uint8_t mode = 0;
    std::array<double, 2> pages{3, 7};
    std::vector<std::pair<std::size_t, double>> numbers, levels;
    bool third_row = true;
    gui_kit::testing::KitHarness h{
        [&](gui::Window&, View& cx) {
            auto& app = cx.app();
            const NumberAction on_number = [&](std::size_t i, double v, gui::Window&, gui::App&) {
                numbers.emplace_back(i, v);
            };
            const NumberAction on_page = [&](std::size_t i, double v, gui::Window& w, gui::App&) {
                pages[i] = v;
                w.refresh();
            };
            auto column = gui::div().flex_col().w(gui::px(400));
            std::move(column).child(toc_level_row(
                {"heading-1", "Heading 1", 2}, 1,
                [&](std::size_t row, std::uint8_t level, gui::Window&, gui::App&) {
                    levels.emplace_back(row, level);
                },
                app));
            std::move(column).child(numbers_row({"Start at", std::string("No."), 0}, 3, 12, on_number, app));
            for (std::size_t i = 0; i < 3; ++i) {
                auto row = template_pages_row(i, mode, pages, on_page, app);
                if (i == 2) third_row = row.has_value();
                if (row) std::move(column).child(std::move(*row));
            }
            return std::move(column).into_element();
        },
        {480, 400}};
    EXPECT_FALSE(third_row);
    EXPECT_TRUE(has_state(h.window(), "toc-level-1-2", "selected"));
    ASSERT_TRUE(h.input().click("toc-level-1-3"));
    EXPECT_EQ(levels, (std::vector<std::pair<std::size_t, double>>{{1, 3}}));

    const auto commit = [&](const char* id, const char* typed) {
        auto in = h.input();
        ASSERT_TRUE(in.click(std::string(id) + "-field"));
        in.press("a", {true, false, false, false, false});
        h.window().dispatch_text_input({typed}, h.app);
        h.app.run_until_idle();
        in.press("enter");
    };
    commit("numbers-3", "20");
    EXPECT_EQ(numbers, (std::vector<std::pair<std::size_t, double>>{{3, 20}}));

    std::string dump = gui::headless::dump_tree(h.window());
    EXPECT_NE(dump.find("'From page'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'No.'"), std::string::npos) << dump;
    // Stored as typed: neither whole nor clamped.
    commit("template-pages-1", "-2.5");
    EXPECT_EQ(pages[1], -2.5);
    mode = 1;
    h.redraw();
    dump = gui::headless::dump_tree(h.window());
    EXPECT_NE(dump.find("'How many'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("'After page'"), std::string::npos) << dump;
    EXPECT_EQ(pages, (std::array<double, 2>{3, -2.5}));
}

TEST(ColourRows, ChipsAreSelectedBySameReference) {
    const model::Color red = model::Process{model::Rgb{1, 0, 0}};
    struct Case {
        model::ColorRef a, b;
        bool same;
    };
    const Case cases[] = {
        {model::SwatchRef{3}, model::SwatchRef{3}, true},
        {model::SwatchRef{3}, model::SwatchRef{4}, false},
        {model::SwatchRef{3}, red, false},
        {red, red, true},
        {red, model::Color{model::Process{model::Cmyk{0, 1, 1, 0}}}, false},
        {model::Color{model::Spot{"Gold", 0.5f, model::Rgb{}}},
         model::Color{model::Spot{"Gold", 0.5f, model::Rgb{}}}, true},
        {model::Color{model::Spot{"Gold", 0.5f, model::Rgb{}}},
         model::Color{model::Spot{"Gold", 1, model::Rgb{}}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(same_colour_ref(c.a, c.b), c.same);

    std::vector<model::ColorRef> picked;
    gui_kit::testing::KitHarness h{[&](gui::Window&, View& cx) {
        const ColourAction pick = [&](const model::ColorRef& c, gui::Window&, gui::App&) {
            picked.push_back(c);
        };
        const std::optional<model::ColorRef> current = model::SwatchRef{7};
        return gui::div()
            .flex_row()
            .child(
                extras_colour_row({red, gui::rgb(0xff0000)}, 0, ExtrasSlot::below, current, pick, cx.app()))
            .child(extras_colour_row({model::SwatchRef{7}, std::nullopt}, 1, ExtrasSlot::below, current, pick,
                                     cx.app()))
            .child(para_extras_colour_row({model::SwatchRef{7}, gui::rgb(0x00ff00)}, 0, std::nullopt, pick,
                                          cx.app()))
            .into_element();
    }};
    EXPECT_FALSE(has_state(h.window(), "extras-below-colour-0", "selected"));
    EXPECT_TRUE(has_state(h.window(), "extras-below-colour-1", "selected"));
    EXPECT_FALSE(has_state(h.window(), "extras-shading-colour-0", "selected"));
    EXPECT_TRUE(h.bounds("slash"));
    ASSERT_TRUE(h.input().click("extras-below-colour-0"));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_TRUE(same_colour_ref(picked[0], red));
}

TEST(ColourRows, APickedColourMakesTheMissingRuleFirst) {
    const model::ColorRef blue = model::SwatchRef{9};
    struct Case {
        ExtrasSlot slot;
        double offset;
    };
    for (const Case c :
         {Case{ExtrasSlot::above, 2.0}, Case{ExtrasSlot::below, 2.0}, Case{ExtrasSlot::border, 4.0}}) {
        std::optional<model::ParaRule> rule;
        pick_extras_colour(rule, c.slot, blue);
        EXPECT_EQ(rule, (model::ParaRule{false, blue, 1.0, c.offset}));
    }
    std::optional<model::ParaRule> kept = model::ParaRule{true, model::SwatchRef{1}, 3.0, 0.5};
    pick_extras_colour(kept, ExtrasSlot::border, blue);
    EXPECT_EQ(kept, (model::ParaRule{true, blue, 3.0, 0.5}));
}

TEST(ColourRows, SavedGradientsSelectByEqualGradientsAndRemoveOnAltClick) {
    const auto gradient = [](float angle, float last) {
        return model::Paint{model::Gradient{
            model::GradientKind::Linear, angle, {{0, model::SwatchRef{1}}, {last, model::SwatchRef{2}}}}};
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(same_gradient(gradient(90, 1), gradient(90, 1)));
    EXPECT_FALSE(same_gradient(gradient(90, 1), gradient(90, 0.5f)));
    EXPECT_FALSE(same_gradient(gradient(90, 1), gradient(45, 1)));
    EXPECT_FALSE(same_gradient(gradient(nan, 1), gradient(nan, 1)));
    EXPECT_FALSE(same_gradient(model::Paint{model::NoPaint{}}, model::Paint{model::NoPaint{}}));

    Calls calls;
    const std::vector<doc_format::Saved> saved = {{"Dawn", gradient(90, 1)},
                                                  {"Dawn again", gradient(90, 1)},
                                                  {"Dusk", gradient(45, 1)},
                                                  {"Odd", gradient(nan, 1)}};
    gui_kit::testing::KitHarness h{[&](gui::Window&, View& cx) {
        auto row = gui::div().flex_row().gap(gui::px(4));
        const std::optional<model::Paint> fill = gradient(90, 1);
        for (std::size_t i = 0; i < saved.size(); ++i)
            std::move(row).child(saved_gradient_row(saved[i], i, fill, record(calls, "fill"),
                                                    record(calls, "drop"), cx.app()));
        return std::move(row).into_element();
    }};
    for (const auto& [id, selected] : std::vector<std::pair<std::string, bool>>{{"gradient-saved-0", true},
                                                                                {"gradient-saved-1", true},
                                                                                {"gradient-saved-2", false},
                                                                                {"gradient-saved-3", false}})
        EXPECT_EQ(has_state(h.window(), id, "selected"), selected) << line_of(h.window(), id);

    auto in = h.input();
    ASSERT_TRUE(in.click("gradient-saved-2", gui::MouseButton::Left, {false, true, false, false, false}));
    h.clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(in.click("gradient-saved-2"));
    h.clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(in.click("gradient-saved-1", gui::MouseButton::Left, {false, true, false, false, false}));
    // An Alt double click is no Alt-click.
    ASSERT_TRUE(in.click("gradient-saved-1", gui::MouseButton::Left, {false, true, false, false, false}));
    EXPECT_EQ(calls, (Calls{"drop 2", "fill 2", "drop 1", "fill 1"}));
}

TEST(ExportCards, IdsFollowTheLanguageAndAChoiceResetsTheOptions) {
    std::vector<ExportKind> chosen;
    gui_kit::testing::KitHarness h{[&](gui::Window&, View& cx) {
        auto column = gui::div().flex_col().w(gui::px(300));
        for (const ExportCard& card : export_cards())
            std::move(column).child(export_sheet_row(
                card, ExportKind::screen, [&](ExportKind k, gui::Window&, gui::App&) { chosen.push_back(k); },
                cx.app()));
        return std::move(column).into_element();
    }};
    EXPECT_TRUE(has_state(h.window(), "pdfPDF for screens", "selected"));
    EXPECT_FALSE(has_state(h.window(), "pdfPDF for a home printer", "selected"));
    ASSERT_TRUE(h.input().click("pdfPDF for a print shop"));
    ASSERT_TRUE(h.bounds("epubE-book (EPUB)"));
    EXPECT_EQ(chosen, std::vector<ExportKind>{ExportKind::print_shop});

    texts::set_ui_language(texts::Language::German);
    const std::string german = export_card_id(export_cards()[1]);
    texts::set_ui_language(texts::Language::English);
    EXPECT_EQ(german, "pdfPDF für die Druckerei");
    EXPECT_EQ(export_card_id(export_cards()[4]), "jpgJPEG pictures");

    ExportRequest request;
    request.resolution = 600;
    request.spreads = request.transparent = true;
    request.pages = {2, 3};
    choose_export_card(request, ExportKind::print_shop);
    EXPECT_TRUE(request.bleed && request.marks);
    EXPECT_EQ(request.resolution, 150u);
    EXPECT_FALSE(request.spreads || request.transparent);
    EXPECT_EQ(request.pages, (std::vector<std::uint64_t>{2, 3}));
    choose_export_card(request, ExportKind::png);
    EXPECT_FALSE(request.bleed || request.marks);
    EXPECT_EQ(request.kind, ExportKind::png);
}

}  // namespace
}  // namespace quirel_app::editor::widgets
