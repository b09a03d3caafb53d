#include <gtest/gtest.h>

#include "shell/home/tests/home_fixture.hpp"
#include "shell/settings_store.hpp"
#include "texts/language.hpp"

namespace shell::home::view::testing {
namespace {

// The harness's screen replaced by one that `new_start_screen` built, with a portal the test answers.
struct BuiltScreen {
    HomeHarness h;
    int asked = 0;
    bool portal = false;

    explicit BuiltScreen(TableContent content = application_lists()) : h(std::move(content)) {
        h.screen = new_start_screen(h.window(), h.app(), fake_services(h.work), [this] {
            ++asked;
            return portal;
        });
        h.redraw();
    }
    const StartScreen& state() { return h.state(); }
    int renders() { return h.content().renders; }
    void emit(gui_kit::InputEvent::Kind kind) {
        (void)state().search_input.update(h.app(),
                                          [&](gui_kit::InputState&, gui::Context<gui_kit::InputState>& cx) {
                                              cx.emit(gui_kit::InputEvent{kind});
                                          });
        h.app().run_until_idle();
    }
    void change_learn_panel(std::optional<std::string> guide) {
        (void)state().learn_panel.update(h.app(),
                                         [&](learn::LearnPanel& panel, gui::Context<learn::LearnPanel>& cx) {
                                             panel.current_guide = std::move(guide);
                                             cx.notify();
                                         });
    }
};

TEST(NewStartScreen, ThePlaceholderFollowsWhatTheHostOffers) {
    struct Case {
        const char* name;
        bool presets;
        std::size_t templates;
        const char* placeholder;
    };
    const Case cases[] = {
        {"the application's content", true, 7, "Search tasks, templates and files"},
        {"no presets, no templates", false, 0, "Search tasks and files"},
        {"one template only", false, 1, "Search tasks, templates and files"},
    };
    for (const Case& c : cases) {
        TableContent content = application_lists();
        if (!c.presets) content.preset_list.clear();
        content.template_list.resize(c.templates, card("t", "T", "", ""));
        BuiltScreen s(std::move(content));
        EXPECT_EQ(s.state().search_placeholder, c.placeholder) << c.name;
    }

    // No host installed: the default host offers no content, so the full text.
    gui_kit::testing::KitHarness kit(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return gui::empty(); });
    auto screen = new_start_screen(kit.window(), kit.app, fake_services(std::make_shared<FakeWork>()),
                                   [] { return false; });
    EXPECT_EQ(screen.read(kit.app).search_placeholder, "Search tasks, templates and files");
}

TEST(NewStartScreen, ThePlaceholderKeepsTheLanguageOfItsConstruction) {
    HomeHarness h;
    texts::set_ui_language(texts::Language::German);
    auto screen = new_start_screen(h.window(), h.app(), fake_services(h.work), [] { return false; });
    texts::set_ui_language(texts::Language::English);
    h.redraw();
    EXPECT_EQ(screen.read(h.app()).search_placeholder, "Aufgaben, Vorlagen und Dateien suchen");
}

TEST(NewStartScreen, InitialFieldsAndTheReduceMotionFlagReadOnce) {
    HomeHarness h;
    int asked = 0;
    auto screen = new_start_screen(h.window(), h.app(), fake_services(h.work), [&] {
        ++asked;
        return false;
    });
    const StartScreen& state = screen.read(h.app());
    EXPECT_EQ(*state.measured_width, 1200.0f);  // until a drawing measures it
    EXPECT_FALSE(state.show_all_tasks);
    EXPECT_FALSE(state.mirrored_guide.has_value());
    EXPECT_FALSE(state.tour.read(h.app()).running());
    EXPECT_TRUE(state.search_input.read(h.app()).text().empty());
    EXPECT_EQ(state.subscriptions.size(), 4u);
    EXPECT_EQ(asked, 1);
}

TEST(NewStartScreen, SearchChangesRedrawOtherFieldEventsDoNot) {
    BuiltScreen s;
    s.h.window().focus(s.state().search_input.read(s.h.app()).focus);
    s.h.redraw();
    int before = s.renders();
    s.h.window().dispatch_text_input(gui::TextInputEvent{"f"}, s.h.app());
    s.h.app().run_until_idle();
    EXPECT_EQ(s.renders(), before + 1);
    s.h.window().dispatch_text_input(gui::TextInputEvent{"l"}, s.h.app());
    s.h.app().run_until_idle();
    EXPECT_EQ(s.renders(), before + 2);
    EXPECT_EQ(s.state().search_input.read(s.h.app()).text(), "fl");

    before = s.renders();
    s.emit(gui_kit::InputEvent::Kind::PressEnter);
    EXPECT_EQ(s.renders(), before);
    s.emit(gui_kit::InputEvent::Kind::Change);
    EXPECT_EQ(s.renders(), before + 1);
}

TEST(NewStartScreen, LearnPanelChangesRedrawAndAnOpenedGuideScrollsToTheTop) {
    BuiltScreen s;
    int before = s.renders();
    s.change_learn_panel(std::nullopt);
    EXPECT_FALSE(*s.state().content_scroll);
    s.h.app().run_until_idle();
    EXPECT_EQ(s.renders(), before + 1);

    s.change_learn_panel("first-document");
    EXPECT_TRUE(*s.state().content_scroll);
    EXPECT_EQ(s.state().mirrored_guide, "first-document");
}

TEST(NewStartScreen, ActivationTakesUpThePortalsNewAnswerAndTheStoreRedraws) {
    BuiltScreen s;
    EXPECT_FALSE(s.h.app().reduce_motion);
    s.portal = true;
    s.h.window().set_active(false);
    s.h.app().run_until_idle();
    EXPECT_TRUE(s.h.app().reduce_motion);

    const int before = s.renders();
    s.h.app().set_global(SettingsGlobal{std::make_shared<PreferencesStore>()});
    s.h.app().run_until_idle();
    EXPECT_EQ(s.renders(), before + 1);
}

TEST(NewStartScreen, DroppingTheScreenEndsItsSubscriptions) {
    BuiltScreen s;
    const auto input = s.state().search_input;
    const auto panel = s.state().learn_panel;
    const int asked = s.asked;
    s.h.screen = new_start_screen(s.h.window(), s.h.app(), fake_services(s.h.work), [] { return false; });
    s.h.app().run_until_idle();
    const int before = s.renders();
    (void)input.update(s.h.app(), [](gui_kit::InputState&, gui::Context<gui_kit::InputState>& cx) {
        cx.emit(gui_kit::InputEvent{gui_kit::InputEvent::Kind::Change});
    });
    (void)panel.update(s.h.app(),
                       [](learn::LearnPanel&, gui::Context<learn::LearnPanel>& cx) { cx.notify(); });
    s.h.app().run_until_idle();
    EXPECT_EQ(s.renders(), before);
    s.h.window().set_active(false);
    s.h.app().run_until_idle();
    EXPECT_EQ(s.asked, asked);
}

}  // namespace
}  // namespace shell::home::view::testing
