#pragma once

#include <optional>

namespace layout::model {

// A setting that is unset (inherited), set to none (switched off), or set to a value; the three stay apart.
template <typename T>
using ThreeState = std::optional<std::optional<T>>;

// The "set to none" state.
template <typename T>
constexpr ThreeState<T> set_to_none() {
    return ThreeState<T>{std::in_place, std::nullopt};
}

}  // namespace layout::model
