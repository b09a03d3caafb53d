#pragma once

#include <span>
#include <string>
#include <vector>

#include "texts/language.hpp"

namespace texts {

// The system's preferred language tags, in order: the entries of LANGUAGE (split at ":"), then
// LC_ALL, LC_MESSAGES and LANG; unset and empty values and "C" and "POSIX" are left out.
std::vector<std::string> preferred_language_tags();

// The first tag whose language part is one of the seven, else English. Reading stops at an empty
// tag or one that is not UTF-8.
Language language_from_tags(std::span<const std::string> tags);

// language_from_tags of the system's preferred tags.
Language system_language();

}  // namespace texts
