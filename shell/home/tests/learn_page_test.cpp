#include <gtest/gtest.h>

#include "shell/home/tests/home_fixture.hpp"
#include "shell/settings_store.hpp"

namespace shell::home::view::testing {
namespace {

TableContent learn_content() {
    TableContent content = application_lists();
    for (const char* id : {"one", "two", "three"}) {
        Article guide;
        guide.id = id;
        guide.title = std::string("Guide ") + id;
        guide.summary = "A short guide.";
        for (int i = 0; i < 40; ++i) guide.blocks.push_back({0, SharedText("Some words of a paragraph.")});
        content.article_list.push_back(std::move(guide));
    }
    return content;
}

struct LearnPage : ::testing::Test {
    HomeHarness h{learn_content(), {1200, 600}};
    float top_of(std::string_view id) { return h.bounds(id)->top(); }
};

TEST(LearnNav, TheLearnItemComesWithGuides) {
    HomeHarness without;
    EXPECT_FALSE(without.has("nav-Learn"));
    HomeHarness with(learn_content());
    EXPECT_TRUE(with.has("nav-Learn"));
}

TEST_F(LearnPage, ShowsTheHeaderAndPanelAndHandsItTheWidth) {
    ASSERT_TRUE(h.input().click("nav-Learn"));
    h.app().run_until_idle();
    EXPECT_NE(h.texts_under("start-main").find("Learn "), std::string::npos);
    EXPECT_TRUE(h.has("learn-one"));
    EXPECT_LT(h.state().learn_panel.read(h.app()).available_width, 1200.0f);
    ASSERT_TRUE(h.input().click("learn-two"));
    h.app().run_until_idle();
    EXPECT_EQ(h.state().learn_panel.read(h.app()).current_guide, "two");
    EXPECT_EQ(h.state().mirrored_guide, "two");
    EXPECT_TRUE(h.has("learn-article"));
    EXPECT_EQ(h.texts_under("start-main").find("Learn "), std::string::npos);
}

TEST_F(LearnPage, OpeningAGuideScrollsToTheTopAndARedrawLeavesTheScroll) {
    h.show(StartPage::Learn);
    ASSERT_TRUE(h.input().click("learn-one"));
    h.app().run_until_idle();
    const float top = top_of("learn-back");
    const auto main = *h.bounds("start-main");
    h.input().scroll({main.left() + 100, main.top() + 200}, {0, -10});
    h.app().run_until_idle();
    const float scrolled = top_of("learn-back");
    ASSERT_LT(scrolled, top);
    (void)h.state().learn_panel.update(
        h.app(), [](learn::LearnPanel&, gui::Context<learn::LearnPanel>& cx) { cx.notify(); });
    h.app().run_until_idle();
    EXPECT_EQ(top_of("learn-back"), scrolled);
    (void)h.state().learn_panel.update(
        h.app(),
        [](learn::LearnPanel& p, gui::Context<learn::LearnPanel>& cx) { learn::open_guide(p, "two", cx); });
    h.app().run_until_idle();
    EXPECT_EQ(h.state().mirrored_guide, "two");
    EXPECT_EQ(top_of("learn-back"), top);
}

TEST_F(LearnPage, TypingRedrawsAtEachChangeAndAFocusEventDoesNot) {
    auto send = [&](gui_kit::InputEvent::Kind kind, std::string text) {
        (void)h.state().search_input.update(
            h.app(), [&](gui_kit::InputState& input, gui::Context<gui_kit::InputState>& cx) {
                if (kind == gui_kit::InputEvent::Kind::Change) input.set_text(text);
                cx.emit(gui_kit::InputEvent{kind});
            });
        h.app().run_until_idle();
    };
    const int before = h.content().renders;
    send(gui_kit::InputEvent::Kind::Change, "f");
    EXPECT_EQ(h.content().renders, before + 1);
    send(gui_kit::InputEvent::Kind::Change, "fl");
    EXPECT_EQ(h.content().renders, before + 2);
    send(gui_kit::InputEvent::Kind::Focus, "");
    EXPECT_EQ(h.content().renders, before + 2);
}

TEST_F(LearnPage, ASettingsChangeRedraws) {
    h.app().set_global(SettingsGlobal{});
    h.app().run_until_idle();
    const int before = h.content().renders;
    h.app().update_global<SettingsGlobal>([](SettingsGlobal&, gui::App&) {});
    h.app().run_until_idle();
    EXPECT_GT(h.content().renders, before);
}

}  // namespace
}  // namespace shell::home::view::testing
