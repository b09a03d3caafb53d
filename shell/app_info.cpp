#include "shell/app_info.hpp"

#include <atomic>

#include "base/fatal.hpp"
#include "platform/product_constants.hpp"
#include "shell/logo.hpp"
#include "shell/update_options.inc"

namespace shell {
namespace {

std::atomic<const AppInfo*> installed_app{nullptr};

// Both are build options (FOLVANE_UPDATE_URL, FOLVANE_UPDATE_KEYS); empty, the update check never runs.
std::optional<std::string> built_in(std::string_view value) {
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> built_in_update_keys() {
    return built_in(FOLVANE_UPDATE_KEYS);
}

std::optional<std::string> built_in_update_server() {
    return built_in(FOLVANE_UPDATE_URL);
}

}  // namespace

const AppInfo& folvane_app_info() {
    static const AppInfo info{
        .short_name = "quirel",
        .display_name = "Folvane",
        .bundle_id = platform::bundle_id,
        .website = platform::website,
        .product_tag = "Tavril-quirel",
        .product_tag_2 = "Tavril-quirel",
        .logo_svg = logo_svg,
        .update_keys = &built_in_update_keys,
        .update_server = &built_in_update_server,
    };
    return info;
}

void set_app(const AppInfo& descriptor) {
    const AppInfo* none = nullptr;
    installed_app.compare_exchange_strong(none, &descriptor, std::memory_order_acq_rel);
}

const AppInfo& app() {
    const AppInfo* info = installed_app.load(std::memory_order_acquire);
    if (info == nullptr) base::fatal("shell::set_app runs before anything asks for the app");
    return *info;
}

}  // namespace shell
