#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/harness.hpp"
#include "gui/tests/xvfb.hpp"

namespace gui::testing {

// Tests of real windows: an X server of their own, the SDL platform on it and an App attached to the
// platform, driven by xdotool as a person would. Skipped without Xvfb.
class RealWindowTest : public ::testing::Test {
  protected:
    // Called by SetUp (or the test), which returns when `app_` stays empty: the test was skipped or
    // failed. The App has the platform's clipboard, the pinned test fonts and `assets`; `prepare`
    // installs what the first frame reads before the platform attaches.
    void start_app(std::shared_ptr<AssetSource> assets = nullptr,
                   const std::function<void(App&)>& prepare = {}) {
        if (!xvfb_.running()) GTEST_SKIP() << "Xvfb could not be started";
        auto started = sdl::SdlPlatform::start();
        ASSERT_TRUE(started.has_value()) << started.error().to_string();
        platform_ = std::move(*started);
        AppOptions options;
        options.clipboard = platform_->clipboard();
        options.text_system = test_text_system();
        options.assets = std::move(assets);
        app_ = std::make_unique<App>(std::move(options));
        if (prepare) prepare(*app_);
        platform_->attach(*app_);
    }
    void TearDown() override {
        if (platform_) platform_->detach();
        app_.reset();
        platform_.reset();
    }

    // Pumps the platform until `done` holds; false at the deadline. In short slices, since a child's
    // exit wakes no window event.
    bool run_until(const std::function<bool()>& done,
                   std::chrono::milliseconds within = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        do {
            if (platform_->run_until(done, std::chrono::milliseconds(10))) return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Runs xdotool with the arguments, the window handling its events meanwhile, until it has exited
    // and `settled` holds; true when both happened `within` and xdotool succeeded.
    bool xdotool(
        std::vector<std::string> arguments, const std::function<bool()>& settled = [] { return true; },
        std::chrono::milliseconds within = std::chrono::seconds(60)) {
        arguments.insert(arguments.begin(), "xdotool");
        auto pid = spawn(arguments);
        if (!pid) return false;
        int status = -1;
        bool exited = false;
        return run_until(
                   [&] {
                       exited = exited || has_exited(*pid, &status);
                       return exited && settled();
                   },
                   within) &&
               status == 0;
    }

    // The window's X id as xdotool takes it.
    std::string xid(WindowId window) const {
        const auto x11 = platform_->sdl_window(window)->x11_window();
        return x11 ? std::to_string(*x11) : "";
    }

    Xvfb xvfb_;
    std::unique_ptr<sdl::SdlPlatform> platform_;
    std::unique_ptr<App> app_;
};

}  // namespace gui::testing
