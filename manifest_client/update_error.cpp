#include "manifest_client/update_error.hpp"

#include <fmt/format.h>

namespace manifest_client {

std::string UpdateError::to_string() const {
    struct Text {
        std::string operator()(const Unreadable& e) const {
            return fmt::format("the update information is not readable: {}", e.reason);
        }
        std::string operator()(UnknownKey) const {
            return "the update information is signed with a key this app does not know";
        }
        std::string operator()(BadSignature) const {
            return "the update information's signature does not match";
        }
        std::string operator()(OtherProduct) const { return "the update information is for another product"; }
        std::string operator()(NotHttps) const { return "an update file is not offered over HTTPS"; }
        std::string operator()(SizeMismatch) const {
            return "the download's size does not match the signed size";
        }
        std::string operator()(ChecksumMismatch) const {
            return "the download's checksum does not match the signed checksum";
        }
        std::string operator()(const ServerAnswered& e) const {
            return fmt::format("the server answered {}", e.status);
        }
        std::string operator()(const Network& e) const { return fmt::format("network: {}", e.reason); }
        std::string operator()(const FileAccess& e) const { return fmt::format("file: {}", e.reason); }
        std::string operator()(Cancelled) const { return "cancelled"; }
    };
    return std::visit(Text{}, variant_);
}

}  // namespace manifest_client
