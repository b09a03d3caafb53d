#include "ui/unicode_space.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace ui {

bool is_unicode_space(char32_t cp) {
    return u_isUWhiteSpace(static_cast<UChar32>(cp));
}

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seen = false;
    const base::utf8::CodePoints points(text);
    for (auto it = points.begin(); it != points.end(); ++it) {
        if (is_unicode_space(*it)) continue;
        if (!seen) begin = it.offset();
        seen = true;
        auto next = it;
        end = (++next).offset();
    }
    return seen ? text.substr(begin, end - begin) : std::string_view{};
}

}  // namespace ui
