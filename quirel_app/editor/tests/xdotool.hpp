#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/sdl_platform.hpp"
#include "gui/tests/xvfb.hpp"

namespace quirel_app::editor::testing {

// Runs xdotool with the arguments, pumping the platform until it has exited and `settled` holds; true
// when it did within ten seconds and exited cleanly.
inline bool run_xdotool(gui::sdl::SdlPlatform& platform, std::vector<std::string> arguments,
                        const std::function<bool()>& settled) {
    arguments.insert(arguments.begin(), "xdotool");
    auto pid = gui::testing::spawn(arguments);
    if (!pid) return false;
    int status = -1;
    bool exited = false;
    for (int slice = 0; slice < 1000; ++slice) {
        const bool done = platform.run_until(
            [&] {
                exited = exited || gui::testing::has_exited(*pid, &status);
                return exited && settled();
            },
            std::chrono::milliseconds(10));
        if (done) return status == 0;
    }
    return false;
}

}  // namespace quirel_app::editor::testing
