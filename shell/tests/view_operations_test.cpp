#include "shell/view_operations.hpp"

#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "shell/app_host.hpp"
#include "shell/tests/stub_content.hpp"
#include "ui/toast.hpp"

namespace shell {
namespace {

using gui_kit::testing::FunctionView;
using gui_kit::testing::KitHarness;

// Content that opens what ends in ".idml" and records what it was handed.
struct RecordingContent final : testing::StubContent {
    mutable std::vector<std::vector<std::filesystem::path>> opened;
    void open_documents(std::vector<std::filesystem::path> paths, gui::WindowId, gui::App&) const override {
        opened.push_back(std::move(paths));
    }
    bool can_open(const std::filesystem::path& path) const override { return path.extension() == ".idml"; }
};

struct ContentHost final : AppHost {
    RecordingContent recording;
    void request_quit(gui::App&) override {}
    bool has_recent_documents(gui::App&) override { return false; }
    void clear_recent_documents(gui::App&) override {}
    std::vector<AppSettingsPage> extra_settings_pages() const override { return {}; }
    const AppContent* content() const override { return &recording; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

gui::AnyElement empty_page(gui::Window&, gui::Context<FunctionView>&) {
    return gui::div().size_full().into_element();
}

std::uint64_t toasts_shown(gui::App& app) {
    return app.has_global<ui::ToastState>() ? app.global<ui::ToastState>().counter : 0;
}

TEST(ViewOperations, AClosedViewsUpdateDoesNothing) {
    gui::App app;
    struct View {
        int updates = 0;
    };
    gui::WeakEntity<View> weak;
    {
        auto view = app.new_entity<View>([](gui::Context<View>&) { return View{}; });
        weak = view.downgrade();
        update_view(weak, app, [](View& v, gui::Context<View>&) { ++v.updates; });
        EXPECT_EQ(view.read(app).updates, 1);
    }
    app.run_until_idle();
    bool ran = false;
    update_view(weak, app, [&](View&, gui::Context<View>&) { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(ViewOperations, OpenPathsHandsOnWhatTheContentOpens) {
    KitHarness h(empty_page);
    open_paths({"/tmp/a.png", "/tmp/b.idml"}, h.window_id, h.app);  // the default host: nothing at all
    EXPECT_EQ(toasts_shown(h.app), 0u);

    auto host = std::make_shared<ContentHost>();
    install_app_host(h.app, host);
    open_paths({"/tmp/a.png", "/tmp/b.idml"}, h.window_id, h.app);
    ASSERT_EQ(host->recording.opened.size(), 1u);
    EXPECT_EQ(host->recording.opened[0], (std::vector<std::filesystem::path>{"/tmp/b.idml"}));
    EXPECT_EQ(toasts_shown(h.app), 0u);

    open_paths({"/tmp/a.png", "/tmp/c.zip"}, h.window_id, h.app);
    EXPECT_EQ(host->recording.opened.size(), 1u);
    EXPECT_EQ(toasts_shown(h.app), 1u);
    EXPECT_EQ(h.app.global<ui::ToastState>().current->message, "This app cannot open that kind of file.");
}

TEST(ViewOperations, ASecondAnswerIsDroppedAndClosesNothing) {
    KitHarness h(empty_page);
    for (int i = 0; i < 2; ++i) {
        gui_kit::DialogOptions options;
        options.content = [](gui::Window&, gui::App&) { return gui::div().into_element(); };
        gui_kit::open_dialog(h.window(), h.app, std::move(options));
    }
    h.app.run_until_idle();
    auto [sender, receiver] = base::mpsc::make_channel<std::uint8_t>(1);
    PendingApproval<FunctionView> pending{h.window_id, sender, h.view.downgrade()};
    send_or_close_window(pending, 1, h.app);
    EXPECT_EQ(gui_kit::open_dialog_count(h.app, h.window_id), 1u);
    send_or_close_window(pending, 2, h.app);
    EXPECT_EQ(gui_kit::open_dialog_count(h.app, h.window_id), 1u);
    const auto answer = receiver.try_recv();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, 1);
}

struct SearchPage {
    gui::Entity<gui_kit::InputState> input;
    gui::Subscription wiring;
    int redraws = 0;
    gui::AnyElement render(gui::Window& window, gui::Context<SearchPage>& cx) {
        ++redraws;
        const bool empty = input.read(cx.app()).text().empty();
        return gui::div()
            .size_full()
            .flex()
            .flex_col()
            .child(search_field(input, "Search the guides", empty, std::nullopt, window, cx.app()))
            .into_element();
    }
};

TEST(ViewOperations, ThePlaceholderShowsOnlyWhileTheQueryIsEmpty) {
    KitHarness h(empty_page, {400, 120});
    auto page = h.app.new_entity<SearchPage>([](gui::Context<SearchPage>& cx) {
        auto [input, wiring] = wire_search_input(cx);
        return SearchPage{std::move(input), std::move(wiring)};
    });
    h.view.update(h.app, [&](FunctionView& v, gui::Context<FunctionView>&) {
        v.build = [page](gui::Window&, gui::Context<FunctionView>&) {
            return gui::AnyView(page).into_element();
        };
    });
    h.redraw();
    ASSERT_TRUE(h.bounds("search-field"));
    EXPECT_FLOAT_EQ(h.bounds("search-field")->size.height, 32);
    EXPECT_TRUE(h.bounds("search-field-placeholder"));

    auto input = h.input();
    ASSERT_TRUE(input.click("search-field-text"));
    h.window().dispatch_text_input({"bleed"}, h.app);
    h.app.run_until_idle();
    EXPECT_FALSE(h.bounds("search-field-placeholder"));
    EXPECT_EQ(page.read(h.app).input.read(h.app).text(), "bleed");
    EXPECT_GT(page.read(h.app).redraws, 1);
}

}  // namespace
}  // namespace shell
