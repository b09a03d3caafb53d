#pragma once

#include <string>

namespace ai_bridge {

// What the application announces to assistants; the welcome message carries the tag and version.
struct AppIdentity {
    std::string product_tag;  // "Tavril-quirel"
    std::string display_name;
    std::string bundle_id;
    std::string version;
};

}  // namespace ai_bridge
