#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "gui/div.hpp"
#include "gui/tests/real_window.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/root.hpp"

namespace gui_kit {
namespace {

// The drawn panels in a kit window on an X server of its own, driven by xdotool.
class RealPanels : public gui::testing::RealWindowTest {
  protected:
    void SetUp() override {
        start_app(std::make_shared<KitAssets>(), [](gui::App& app) { init(app); });
        if (!app_) return;
        auto view =
            app_->new_entity<gui::testing::FunctionView>([](gui::Context<gui::testing::FunctionView>&) {
                return gui::testing::FunctionView{
                    [](gui::Window&, gui::Context<gui::testing::FunctionView>&) {
                        return gui::div().size_full().into_element();
                    }};
            });
        gui::WindowOptions window_options;
        window_options.size = {700, 600};
        auto id = open_platform_window(*app_, window_options,
                                       [view](gui::Window&, gui::App&) { return gui::AnyView(view); });
        ASSERT_TRUE(id.has_value());
        window_ = *id;
        ASSERT_TRUE(run_until([&] { return window().frame_count() > 0; }));
        xid_ = xid(window_);
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", xid_}));
        std::filesystem::create_directories(folder_ / "Sub");
        std::ofstream(folder_ / "Sub" / "Inner.qrld") << "x";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        RealWindowTest::TearDown();
    }

    gui::Window& window() { return *app_->window(window_); }
    // Once the element is drawn, the pointer onto its centre.
    bool point_at(std::string_view id) {
        if (!run_until([&] { return window().frame_record().find(id) != nullptr; })) return false;
        const gui::Point centre = window().frame_record().find(id)->bounds.center();
        return xdotool({"mousemove", "--window", xid_, std::to_string(std::lround(centre.x)),
                        std::to_string(std::lround(centre.y))});
    }
    bool shows(std::string_view text) {
        return window().frame_record().dump().find(text) != std::string::npos;
    }

    gui::WindowId window_ = 0;
    std::string xid_;
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("gui_kit_real_panels_" + std::to_string(::getpid()));
};

gui::Task<void> save_in(gui::App& app, gui::WindowId window, std::filesystem::path folder,
                        std::optional<SavePanelResult>& out) {
    out = co_await prompt_for_new_path(app, window, {std::move(folder), "Untitled.qrld", "Replace it?"});
}

gui::Task<void> open_in(gui::App& app, gui::WindowId window, std::filesystem::path folder,
                        std::optional<OpenPanelResult>& out) {
    out = co_await prompt_for_paths(app, window, {true, false, false, "Open", std::move(folder)});
}

TEST_F(RealPanels, ReturnSavesUnderTheTypedName) {
    std::optional<SavePanelResult> saved;
    app_->spawn(save_in(*app_, window_, folder_, saved)).detach();
    ASSERT_TRUE(run_until([&] { return window().frame_record().find("panel-ok") != nullptr; }));
    ASSERT_TRUE(xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(xdotool({"type", "Flyer"}));
    ASSERT_TRUE(xdotool({"key", "Return"}, [&] { return saved.has_value(); }));
    EXPECT_EQ(*saved, SavePanelResult(folder_ / "Flyer"));
}

TEST_F(RealPanels, DoubleClicksEnterAFolderAndOpenAFile) {
    std::optional<OpenPanelResult> opened;
    app_->spawn(open_in(*app_, window_, folder_, opened)).detach();
    ASSERT_TRUE(point_at("panel-entry-0"));
    ASSERT_TRUE(
        xdotool({"click", "--repeat", "2", "--delay", "60", "1"}, [&] { return shows("Inner.qrld"); }));
    // The entry drawn first in the new folder is its one file.
    ASSERT_TRUE(point_at("panel-entry-0"));
    ASSERT_TRUE(
        xdotool({"click", "--repeat", "2", "--delay", "60", "1"}, [&] { return opened.has_value(); }));
    EXPECT_EQ(*opened, OpenPanelResult(std::vector<std::filesystem::path>{folder_ / "Sub" / "Inner.qrld"}));
}

}  // namespace
}  // namespace gui_kit
