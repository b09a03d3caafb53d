#include "brand/logo_error.hpp"

namespace brand {

std::string LogoError::to_string() const {
    switch (kind_) {
        case Kind::Unreadable:
            return "the logo could not be read";
        case Kind::TooLarge:
            return "the logo size is too large";
        case Kind::Empty:
            return "the logo is empty";
    }
    return "the logo could not be drawn";
}

}  // namespace brand
