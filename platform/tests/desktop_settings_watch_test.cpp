#include "platform/desktop_settings_watch.hpp"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/tests/environment_guard.hpp"
#include "platform/tests/private_bus.hpp"

namespace platform {
namespace {

// The portal's side: owns its name and signals a changed setting.
void signal_setting(const char* space, const char* key, std::uint32_t value) {
    sd_bus* bus = nullptr;
    ASSERT_GE(sd_bus_open_user(&bus), 0);
    ASSERT_GE(sd_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0), 0);
    ASSERT_GE(sd_bus_emit_signal(bus, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                 "SettingChanged", "ssv", space, key, "u", value),
              0);
    sd_bus_flush_close_unref(bus);
}

TEST(DesktopSettingsWatch, ReportsTheColourSchemeThePortalSignals) {
    testing::PrivateBus daemon;
    if (daemon.address.empty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    testing::EnvironmentGuard env("DBUS_SESSION_BUS_ADDRESS", daemon.address);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> seen;
    auto watch = DesktopSettingsWatch::start([&](bool dark) {
        std::lock_guard lock(mutex);
        seen.push_back(dark);
        changed.notify_all();
    });
    ASSERT_NE(watch, nullptr);
    signal_setting("org.gnome.desktop.interface", "color-scheme", 1);  // another namespace: ignored
    signal_setting("org.freedesktop.appearance", "color-scheme", 1);
    signal_setting("org.freedesktop.appearance", "color-scheme", 2);
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return seen.size() >= 2; }));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace platform
