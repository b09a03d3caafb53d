#include "base/utf8.hpp"

namespace base::utf8 {
namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one sequence at `pos`. On success returns the code point and its length; otherwise the
// length of the maximal ill-formed subpart (at least 1) with no code point.
struct Decoded {
    std::optional<char32_t> cp;
    std::size_t length;
};

Decoded decode_one(std::string_view bytes, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    const std::size_t left = bytes.size() - pos;
    const unsigned char lead = at(0);
    if (lead < 0x80) return {lead, 1};

    std::size_t need;
    char32_t cp;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {std::nullopt, 1};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= left) return {std::nullopt, i};
        const unsigned char byte = at(i);
        const bool ok = i == 1 ? (byte >= low && byte <= high) : is_continuation(byte);
        if (!ok) return {std::nullopt, i};
        cp = (cp << 6) | (byte & 0x3F);
    }
    return {cp, need + 1};
}

}  // namespace

std::size_t valid_prefix_length(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Runs of ASCII are the common case.
        while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80) ++pos;
        if (pos == bytes.size()) break;
        const Decoded d = decode_one(bytes, pos);
        if (!d.cp) break;
        pos += d.length;
    }
    return pos;
}

bool is_valid(std::string_view bytes) {
    return valid_prefix_length(bytes) == bytes.size();
}

char32_t next(std::string_view bytes, std::size_t& pos) {
    const Decoded d = decode_one(bytes, pos);
    pos += d.length;
    return d.cp.value_or(kReplacement);
}

std::string sanitize(std::string_view bytes) {
    std::size_t valid = valid_prefix_length(bytes);
    if (valid == bytes.size()) return std::string(bytes);
    std::string out(bytes.substr(0, valid));
    std::size_t pos = valid;
    while (pos < bytes.size()) {
        const Decoded d = decode_one(bytes, pos);
        if (d.cp) {
            out.append(bytes.substr(pos, d.length));
        } else {
            append(out, kReplacement);
        }
        pos += d.length;
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

std::size_t count_code_points(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < bytes.size(); ++count) next(bytes, pos);
    return count;
}

}  // namespace base::utf8
