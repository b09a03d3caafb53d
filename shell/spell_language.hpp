#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// Which available language (such as "en_US") serves a requested code (such as "en-US", "DE"):
// the first equal to the code with "-" read as "_", else the first equal to its language part,
// else the first whose own language part equals it; letters compared without case.
std::optional<std::size_t> match_spell_language(std::string_view code,
                                                std::span<const std::string> available);

}  // namespace shell
