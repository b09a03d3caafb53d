#include "shell/app_host.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

struct CountingHost final : AppHost {
    int quits = 0;
    void request_quit(gui::App&) override { ++quits; }
    bool has_recent_documents(gui::App&) override { return true; }
    void clear_recent_documents(gui::App&) override {}
    std::vector<AppSettingsPage> extra_settings_pages() const override { return {}; }
    const AppContent* content() const override { return nullptr; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

TEST(AppHost, TheDefaultOffersNothingAndQuitsAtOnce) {
    gui::App app;
    auto host = app_host(app);
    EXPECT_EQ(host->content(), nullptr);
    EXPECT_TRUE(host->extra_settings_pages().empty());
    EXPECT_FALSE(host->has_recent_documents(app));
    EXPECT_FALSE(host->keeps_recent_documents());
    int ran = 0;
    host->run_after_unsaved_questions(app, [&](gui::App&) { ++ran; });
    EXPECT_EQ(ran, 1);

    host->request_quit(app);
    EXPECT_TRUE(app.stopped());
    EXPECT_TRUE(quit_allowed());
    // Nothing sets it back, not even another App.
    gui::App second;
    app_host(second)->has_recent_documents(second);
    EXPECT_TRUE(quit_allowed());
}

TEST(AppHost, AnInstalledHostIsNeverReplaced) {
    gui::App app;
    auto first = std::make_shared<CountingHost>();
    install_app_host(app, first);
    install_app_host(app, std::make_shared<CountingHost>());
    app_host(app)->request_quit(app);
    EXPECT_EQ(first->quits, 1);
    EXPECT_FALSE(app.stopped());
    EXPECT_TRUE(app_host(app)->has_recent_documents(app));
}

}  // namespace
}  // namespace shell
