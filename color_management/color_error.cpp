#include "color_management/color_error.hpp"

namespace color_management {

std::string ColorError::to_string() const {
    switch (kind_) {
        case Kind::ProfileMissing:
            return "the colour profile was not found";
        case Kind::ProfileTooLarge:
            return "the colour profile is too large";
        case Kind::ProfileUnreadable:
            return "the colour profile could not be read";
        case Kind::ProfileUnparsable:
            return "the colour profile is not a valid profile";
        case Kind::ProfileUnsupported:
            return "the colour profile is of a kind that cannot be used";
        case Kind::TransformFailed:
            return "the colour engine could not prepare a conversion";
        case Kind::TransformMissing:
            return "a colour conversion is missing its transform";
        case Kind::LabProfile:
            return "a profile context cannot hold lab values";
    }
    return "the colour conversion failed";
}

}  // namespace color_management
