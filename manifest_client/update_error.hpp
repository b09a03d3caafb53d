#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace manifest_client {

// Why a fetch of update information or of a file it lists failed; the text is what the user sees.
class UpdateError {
  public:
    struct Unreadable {
        std::string reason;
    };
    struct UnknownKey {};
    struct BadSignature {};
    struct OtherProduct {};
    struct NotHttps {};
    struct SizeMismatch {};
    struct ChecksumMismatch {};
    struct ServerAnswered {
        std::uint16_t status;
    };
    struct Network {
        std::string reason;
    };
    struct FileAccess {
        std::string reason;
    };
    struct Cancelled {};
    using Variant = std::variant<Unreadable, UnknownKey, BadSignature, OtherProduct, NotHttps, SizeMismatch,
                                 ChecksumMismatch, ServerAnswered, Network, FileAccess, Cancelled>;

    UpdateError(Variant variant) : variant_(std::move(variant)) {}  // NOLINT: implicit by design

    const Variant& variant() const { return variant_; }
    template <typename V>
    bool is() const {
        return std::holds_alternative<V>(variant_);
    }
    std::string to_string() const;

  private:
    Variant variant_;
};

}  // namespace manifest_client
