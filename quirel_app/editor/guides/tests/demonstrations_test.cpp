#include <gtest/gtest.h>

#include "quirel_app/editor/guides/help_topics.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/settings_store.hpp"
#include "texts/language.hpp"
#include "ui/components/bounds_registry.hpp"

namespace quirel_app::editor {
namespace {

using namespace std::chrono_literals;
using ui::components::tour::Tour;

// "Show me" pressed in the editor's window, with the new-document sheet's openings recorded.
struct Demonstrations : testing::EditorFixture {
    std::vector<std::uint8_t> sheet_modes;

    Demonstrations() {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->open_new_document_window = [this](Editor&, std::uint8_t mode, gui::Window&,
                                                        EditorContext&) { sheet_modes.push_back(mode); };
            e.services = std::move(services);
        });
    }
    ~Demonstrations() override { texts::set_ui_language(texts::Language::English); }

    void show_me(std::string_view id) {
        for (const shell::Article& article : help_topics()) {
            if (article.id.view() == id) (*show_me_action(article))(h.window_id, h.app);
        }
        h.app.run_until_idle();
    }
    const Tour& tour() { return read().tour.read(h.app); }
    void pass(std::chrono::milliseconds by) {
        advance(by);
        h.app.run_until_idle();
    }
};

TEST_F(Demonstrations, StartShowsTheNewDocumentSheetOnlyWithAnEditor) {
    show_me("start");
    EXPECT_EQ(sheet_modes, (std::vector<std::uint8_t>{0}));

    editor = {};
    h.app.run_until_idle();
    show_me("start");
    EXPECT_EQ(sheet_modes.size(), 1u);
}

TEST_F(Demonstrations, FlowLeavesTextFlowLinesOnAndChoosesTheSelectTool) {
    for (const bool threads_before : {true, false}) {
        SCOPED_TRACE(threads_before);
        shell::change_preference(h.app, [&](shell::Preferences& p) { p.threads = threads_before; });
        run([](Editor& e, gui::Window&, EditorContext&) { e.tool = Tool{ToolKind::Text}; });
        show_me("flow");
        EXPECT_TRUE(shell::current_settings(h.app).threads);
        EXPECT_EQ(read().tool.kind, ToolKind::Selection);
    }
}

TEST_F(Demonstrations, EachSetUpPutsTheEditorInItsState) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.panels_shown = false; });
    show_me("pages");
    EXPECT_EQ(read().inspector_tab, 2);
    EXPECT_TRUE(read().panels_shown);
    show_me("styles");
    EXPECT_EQ(read().inspector_tab, 1);
    show_me("frames");
    EXPECT_EQ(read().tool.kind, ToolKind::Text);
    show_me("pictures");
    EXPECT_EQ(read().tool.kind, ToolKind::Frame);
    show_me("export");
    EXPECT_EQ(read().tool.kind, ToolKind::Selection);
}

TEST_F(Demonstrations, TheCoachMarkComesAt350MillisecondsInTheLanguageOfThePress) {
    const gui::Bounds strip{{10, 250}, {380, 40}};
    ui::components::record_bounds("strip", strip, h.window(), h.app);
    texts::set_ui_language(texts::Language::German);
    show_me("pages");
    texts::set_ui_language(texts::Language::English);
    pass(349ms);
    EXPECT_FALSE(tour().running());
    pass(1ms);
    ASSERT_TRUE(tour().running());
    ASSERT_EQ(tour().steps.size(), 1u);
    EXPECT_EQ(tour().steps[0].target, "strip");
    EXPECT_EQ(tour().steps[0].title, "Seiten hinzufügen");
    EXPECT_EQ(tour().steps[0].body,
              "Fügt nach der aktuellen Seite eine Seite mit derselben Seitenvorlage ein.");
    EXPECT_EQ(ui::components::target_bounds(h.window(), tour().steps[0].target, h.app), strip);
}

TEST_F(Demonstrations, AWindowClosedBefore350MillisecondsShowsNothing) {
    const auto tour_entity = read().tour.downgrade();
    show_me("workspace");
    h.app.close_window(h.window_id);
    pass(400ms);
    if (auto still = tour_entity.upgrade()) {
        EXPECT_FALSE(still->read(h.app).running());
    }
}

}  // namespace
}  // namespace quirel_app::editor
