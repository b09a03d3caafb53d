#include "shell/app_info.hpp"

#include <atomic>

#include "base/fatal.hpp"
#include "platform/product_constants.hpp"
#include "shell/logo.hpp"

namespace shell {
namespace {

std::atomic<const AppInfo*> installed_app{nullptr};

// No update keys are built in yet, so the update check never runs.
std::optional<std::string> no_update_keys() {
    return std::nullopt;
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
        .update_keys = &no_update_keys,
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
