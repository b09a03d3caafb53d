#include "quirel_app/editor/sheets/text_limit.hpp"

#include "base/utf8.hpp"

namespace quirel_app::editor::sheets {

std::string first_chars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

}  // namespace quirel_app::editor::sheets
