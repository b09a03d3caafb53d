#include "shell/app_identity_record.hpp"

#include <string>

#include "shell/app_info.hpp"

namespace shell {

ai_bridge::AppIdentity app_identity_record() {
    const AppInfo& info = app();
    return ai_bridge::AppIdentity{
        .product_tag = std::string(info.product_tag),
        .display_name = std::string(info.display_name),
        .bundle_id = std::string(info.bundle_id),
        .version = std::string(app_version),
    };
}

}  // namespace shell
