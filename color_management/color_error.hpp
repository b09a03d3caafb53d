#pragma once

#include <cstdint>
#include <string>

namespace color_management {

// Failures of profile loading and colour conversion.
class ColorError {
  public:
    enum class Kind : std::uint8_t {
        ProfileMissing,
        ProfileTooLarge,
        ProfileUnreadable,
        ProfileUnparsable,
        ProfileUnsupported,
        TransformFailed,
        TransformMissing,
        LabProfile,
    };

    explicit ColorError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    std::string to_string() const;

    friend bool operator==(const ColorError&, const ColorError&) = default;

  private:
    Kind kind_;
};

}  // namespace color_management
