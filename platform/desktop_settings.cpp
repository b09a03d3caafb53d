#include "platform/desktop_settings.hpp"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/desktop_portal.hpp"

namespace platform {
namespace {

// A desktop without a portal must not hold up the start.
constexpr std::uint64_t call_timeout_us = 500'000;

struct Reply {
    sd_bus_message* message = nullptr;
    ~Reply() { sd_bus_message_unref(message); }
};

// Enters the variant (or a variant within a variant, as the older Read method gives) whose
// contents have the signature `inner`.
bool enter_value(sd_bus_message* message, const char* inner) {
    if (sd_bus_message_enter_container(message, 'v', inner) >= 0) return true;
    return sd_bus_message_enter_container(message, 'v', "v") >= 0 &&
           sd_bus_message_enter_container(message, 'v', inner) >= 0;
}

template <typename T>
std::optional<T> read_setting(sd_bus* bus, const char* space, const char* key, char type) {
    const char signature[2] = {type, '\0'};
    for (const char* method : {"ReadOne", "Read"}) {
        Reply reply;
        sd_bus_error error{};  // SD_BUS_ERROR_NULL, which is a C compound literal
        sd_bus_message* call = nullptr;
        if (sd_bus_message_new_method_call(bus, &call, portal::service, portal::path,
                                           portal::settings_interface, method) < 0) {
            return std::nullopt;
        }
        sd_bus_message_append(call, "ss", space, key);
        const int status = sd_bus_call(bus, call, call_timeout_us, &error, &reply.message);
        sd_bus_message_unref(call);
        const bool unknown_method = status < 0 && sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_METHOD);
        sd_bus_error_free(&error);
        if (status < 0) {
            if (unknown_method) continue;
            return std::nullopt;
        }
        if (!enter_value(reply.message, signature)) return std::nullopt;
        T value{};
        if (sd_bus_message_read_basic(reply.message, type, &value) < 0) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

DesktopSettings read_desktop_settings() {
    DesktopSettings settings;
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return settings;
    // 1 is "prefer dark"; 0 (no preference) and 2 (prefer light) are light.
    if (auto scheme = read_setting<std::uint32_t>(bus, "org.freedesktop.appearance", "color-scheme", 'u')) {
        settings.dark = *scheme == 1;
    }
    if (auto animations = read_setting<int>(bus, "org.gnome.desktop.interface", "enable-animations", 'b')) {
        settings.reduce_motion = *animations == 0;
    }
    sd_bus_flush_close_unref(bus);
    return settings;
}

}  // namespace platform
