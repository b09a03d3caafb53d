#pragma once

#include <string>
#include <system_error>

namespace ai_bridge {

// Why the bridge could not be set up.
class BridgeError {
  public:
    enum class Kind { no_data_folder, address_in_use, path_too_long, system };

    static BridgeError no_data_folder() { return {Kind::no_data_folder, {}, {}}; }
    static BridgeError address_in_use() { return {Kind::address_in_use, {}, {}}; }
    static BridgeError path_too_long() { return {Kind::path_too_long, {}, {}}; }
    // `what` names the step, such as "bind the socket".
    static BridgeError system(std::string what, std::error_code code) {
        return {Kind::system, std::move(what), code};
    }
    static BridgeError from_errno(std::string what);

    Kind kind() const { return kind_; }
    std::error_code code() const { return code_; }
    // "no data folder", "another copy of the app is listening", or "could not {what}: {system text}".
    std::string to_string() const;

  private:
    BridgeError(Kind kind, std::string what, std::error_code code)
        : kind_(kind), what_(std::move(what)), code_(code) {}
    Kind kind_;
    std::string what_;
    std::error_code code_;
};

}  // namespace ai_bridge
