#include "doc_format/text_limits.hpp"

#include "base/utf8.hpp"

namespace doc_format {

std::string truncate_chars(std::string_view text, std::size_t count) {
    if (text.size() <= count) return std::string(text);
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

}  // namespace doc_format
