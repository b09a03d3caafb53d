#include <gtest/gtest.h>

#include "gui/app.hpp"
#include "quirel_app/editor/saving/host_answers.hpp"

namespace quirel_app::editor {
namespace {

TEST(HostContent, TheHostHandsOutTheGuidesTemplatesAndPagesPage) {
    QuirelAppHost host;
    const shell::AppContent& content = *host.content();
    // The start screen's mark is the brand logo, the one the About page shows.
    EXPECT_TRUE(content.shows_brand_logo());
    const auto articles = content.articles();
    ASSERT_EQ(articles.size(), 12u);
    EXPECT_EQ(articles.front().id.str(), "start");
    const auto templates = content.templates();
    ASSERT_EQ(templates.size(), 7u);
    EXPECT_EQ(templates.front().id.str(), "template-flyer");
    const auto pages = host.extra_settings_pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].id, "Pages");
    gui::App app;
    EXPECT_EQ(host.render_settings_page("Pages", app).size(), 6u);
    EXPECT_TRUE(host.render_settings_page("General", app).empty());
}

}  // namespace
}  // namespace quirel_app::editor
