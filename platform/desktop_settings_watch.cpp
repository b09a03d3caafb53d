#include "platform/desktop_settings_watch.hpp"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstring>

#include "platform/desktop_portal.hpp"

namespace platform {
namespace {

// How often the thread looks whether it should stop.
constexpr std::uint64_t wait_us = 200'000;

int on_setting_changed(sd_bus_message* message, void* userdata, sd_bus_error*) {
    const char* space = nullptr;
    const char* key = nullptr;
    if (sd_bus_message_read(message, "ss", &space, &key) < 0) return 0;
    if (std::strcmp(space, "org.freedesktop.appearance") != 0 || std::strcmp(key, "color-scheme") != 0)
        return 0;
    std::uint32_t scheme = 0;
    if (sd_bus_message_read(message, "v", "u", &scheme) < 0) return 0;
    (*static_cast<DesktopSettingsWatch::OnDark*>(userdata))(scheme == 1);
    return 0;
}

}  // namespace

std::unique_ptr<DesktopSettingsWatch> DesktopSettingsWatch::start(OnDark on_dark) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return nullptr;
    auto callback = std::make_unique<OnDark>(std::move(on_dark));
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal(bus, &slot, portal::service, portal::path, portal::settings_interface,
                            "SettingChanged", on_setting_changed, callback.get()) < 0) {
        sd_bus_flush_close_unref(bus);
        return nullptr;
    }
    std::unique_ptr<DesktopSettingsWatch> watch(new DesktopSettingsWatch);
    // The bus is the thread's alone from here on.
    watch->thread_ = std::jthread([bus, slot, callback = std::move(callback)](std::stop_token stop) {
        while (!stop.stop_requested()) {
            const int processed = sd_bus_process(bus, nullptr);
            if (processed < 0) break;
            if (processed > 0) continue;
            if (sd_bus_wait(bus, wait_us) < 0) break;
        }
        sd_bus_slot_unref(slot);
        sd_bus_flush_close_unref(bus);
    });
    return watch;
}

DesktopSettingsWatch::~DesktopSettingsWatch() = default;

}  // namespace platform
