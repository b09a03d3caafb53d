#pragma once

#include <optional>

namespace gui {

// A size or offset: pixels, rems (the window's rem size), a percentage of the containing box, or auto.
struct Length {
    enum class Kind : unsigned char { Auto, Px, Rem, Percent };
    Kind kind = Kind::Auto;
    float value = 0;

    bool is_auto() const { return kind == Kind::Auto; }
    // Nothing when auto, or a percentage of an unknown size.
    std::optional<float> resolve(std::optional<float> basis, float rem) const {
        switch (kind) {
            case Kind::Px:
                return value;
            case Kind::Rem:
                return value * rem;
            case Kind::Percent:
                if (basis) return *basis * value / 100.0f;
                return std::nullopt;
            case Kind::Auto:
                return std::nullopt;
        }
        return std::nullopt;
    }
    friend bool operator==(const Length&, const Length&) = default;
};

inline constexpr Length auto_length{};
inline constexpr Length px(float v) {
    return {Length::Kind::Px, v};
}
inline constexpr Length rems(float v) {
    return {Length::Kind::Rem, v};
}
inline constexpr Length percent(float v) {
    return {Length::Kind::Percent, v};
}

}  // namespace gui
