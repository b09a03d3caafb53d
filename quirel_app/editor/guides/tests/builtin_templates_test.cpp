#include "quirel_app/editor/guides/builtin_templates.hpp"

#include <gtest/gtest.h>

#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor {
namespace {

struct BuiltinTemplates : testing::EditorFixture {
    ~BuiltinTemplates() override { texts::set_ui_language(texts::Language::English); }
};

constexpr const char* ids[] = {"template-flyer",      "template-poster", "template-trifold", "template-menu",
                               "template-newsletter", "template-card",   "template-booklet"};

TEST_F(BuiltinTemplates, SevenEntriesInEveryLanguageOnlyNamesAndDescriptionsChanging) {
    const auto english = builtin_templates();
    ASSERT_EQ(english.size(), std::size(ids));
    EXPECT_EQ(english[0].title.str(), "A5 flyer");
    EXPECT_EQ(english[0].detail.str(), "148 × 210 mm, 1 page");
    EXPECT_EQ(english[6].title.str(), "A5 booklet");
    EXPECT_EQ(english[6].detail.str(), "148 × 210 mm, 8 pages");
    EXPECT_EQ(english[5].detail.str(), "85 × 55 mm, 2 pages");
    EXPECT_EQ(english[3].icon, "utensils-crossed");
    for (std::size_t l = 1; l < texts::language_count; ++l) {
        texts::set_ui_language(static_cast<texts::Language>(l));
        const auto other = builtin_templates();
        ASSERT_EQ(other.size(), std::size(ids));
        for (std::size_t i = 0; i < other.size(); ++i) {
            SCOPED_TRACE(ids[i]);
            EXPECT_EQ(other[i].id.str(), ids[i]);
            EXPECT_EQ(other[i].keywords, english[i].keywords);
            EXPECT_EQ(other[i].icon, english[i].icon);
            EXPECT_FALSE(other[i].title.empty());
        }
    }
    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(builtin_templates()[6].detail.str(), "148 × 210 mm, 8 Seiten");
}

TEST_F(BuiltinTemplates, OpeningAddsOneTabWithTheTemplatesPagesAfterTheNextTurn) {
    const auto cards = builtin_templates();
    // The newsletter, clicked on its card.
    (void)h.app.update_window(h.window_id, [&](gui::Window&, gui::App& app) {
        (*cards[4].action)(h.window_id, app);
        EXPECT_TRUE(read().tabs.empty());
    });
    h.app.run_until_idle();
    ASSERT_EQ(read().tabs.size(), 1u);
    const auto* state = view_document(read());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->layout.pages.size(), 4u);
}

}  // namespace
}  // namespace quirel_app::editor
