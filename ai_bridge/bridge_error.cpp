#include "ai_bridge/bridge_error.hpp"

#include <fmt/format.h>

#include <cerrno>

namespace ai_bridge {

BridgeError BridgeError::from_errno(std::string what) {
    return system(std::move(what), std::error_code(errno, std::system_category()));
}

std::string BridgeError::to_string() const {
    switch (kind_) {
        case Kind::no_data_folder:
            return "no data folder";
        case Kind::address_in_use:
            return "another copy of the app is listening";
        case Kind::path_too_long:
            return "the socket path is too long";
        case Kind::system:
            return fmt::format("could not {}: {}", what_, code_.message());
    }
    return {};
}

}  // namespace ai_bridge
