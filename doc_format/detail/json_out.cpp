#include "doc_format/detail/json_out.hpp"

#include <cstring>

#include "base/utf8.hpp"

namespace doc_format::detail {

bool readable_text(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (end - p >= 32) {
        std::uint64_t words[4];
        std::memcpy(words, p, 32);
        if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) break;
        p += 32;
    }
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) break;
        p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
    if (p == end) return true;
    return base::utf8::is_valid(std::string_view(p, static_cast<std::size_t>(end - p)));
}

bool readable_value(const base::json::Value& value) {
    if (value.is_string()) return readable_text(value.as_string());
    if (value.is_array()) {
        for (const base::json::Value& item : value.items()) {
            if (!readable_value(item)) return false;
        }
    } else if (value.is_object()) {
        for (const base::json::Member& member : value.members()) {
            if (!readable_text(member.key()) || !readable_value(member.value)) return false;
        }
    }
    return true;
}

}  // namespace doc_format::detail
