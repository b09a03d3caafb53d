#include "platform/reveal.hpp"

#include <systemd/sd-bus.h>

#include <cstdint>

#include "platform/open_external.hpp"

namespace platform {
namespace {

// A missing file manager must not hold the window up for long.
constexpr std::uint64_t call_timeout_us = 2'000'000;

bool show_items(const std::string& uri) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return false;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, which is a C compound literal
    bool shown = false;
    if (sd_bus_message_new_method_call(bus, &call, "org.freedesktop.FileManager1",
                                       "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                                       "ShowItems") >= 0 &&
        sd_bus_message_append(call, "as", 1, uri.c_str()) >= 0 && sd_bus_message_append(call, "s", "") >= 0) {
        shown = sd_bus_call(bus, call, call_timeout_us, &error, &reply) >= 0;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
    return shown;
}

}  // namespace

std::string file_uri(const std::filesystem::path& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    for (const char ch : absolute.native()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(ch);
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

void reveal_in_file_manager(const std::filesystem::path& path) {
    if (show_items(file_uri(path))) return;
    (void)open_external(std::filesystem::absolute(path).parent_path().native());
}

}  // namespace platform
