#include <gtest/gtest.h>

#include "platform/tests/environment_guard.hpp"
#include "shell/home/tests/home_fixture.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace shell::home::view {
namespace {

// Home with four recent files, changed at fixed times before the fake clock's "now".
void show_home(testing::HomeHarness& h) {
    h.content().recent = {"/home/ana/Letters/Autumn flyer.qrld", "/home/ana/Club/Club newsletter.qrld",
                          "/home/ana/Work/report.final.docx", "/home/ana/Notes.md"};
    h.redraw();
    const std::int64_t now = h.work->now.seconds;
    const std::int64_t ages[] = {3 * 3600, 26 * 3600, 9 * 86400, 400 * 86400};
    std::size_t i = 0;
    while (!h.work->checks.empty()) {
        auto check = std::move(h.work->checks.front());
        h.work->checks.pop_front();
        check.done(h.app(), {RecentFileStatus::Kind::Present, FileTime{now - ages[i++ % 4], 0}});
    }
    h.app().run_until_idle();
    while (!h.work->loads.empty()) {
        auto load = std::move(h.work->loads.front());
        h.work->loads.pop_front();
        load.done(h.app(), nullptr);
    }
    h.app().run_until_idle();
}

TEST(StartScreenScreenshots, HomeInBothThemesAndTheResultsForMake) {
    platform::testing::EnvironmentGuard zone{"TZ", "UTC"};
    ::tzset();
    for (const bool dark : {false, true}) {
        testing::HomeHarness h;
        if (dark) ui::apply_appearance(2, h.app());
        show_home(h);
        ui::testing::expect_matches_reference(
            h.window(), std::string("start_screen_home") + (dark ? "_dark" : "_light") + ".png");
        if (dark) continue;
        h.set_search("make");
        ui::testing::expect_matches_reference(h.window(), "start_screen_search_make.png");
    }
    ::tzset();
}

}  // namespace
}  // namespace shell::home::view
