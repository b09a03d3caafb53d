#include "text_engine/lower_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace text_engine {

std::string lower_case(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace text_engine
