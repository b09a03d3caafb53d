#include "layout/compose/heading_text.hpp"

#include <bit>

#include "layout/compose/word_chars.hpp"

namespace layout::compose {

std::string plain_paragraph_text(const model::Para& para) {
    std::string out;
    for (const model::Run& run : para.runs) {
        if (run.special) continue;
        std::string_view text = run.text;
        for (std::size_t at = text.find(model::kObjectReplacement); at != std::string_view::npos;
             at = text.find(model::kObjectReplacement)) {
            out += text.substr(0, at);
            text.remove_prefix(at + model::kObjectReplacement.size());
        }
        out += text;
    }
    return out;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        std::size_t length = 0;
        if (!is_white_space_char(char_at(text, begin, &length))) break;
        begin += length;
    }
    while (end > begin) {
        const std::size_t start = previous_char_start(text, end);
        if (!is_white_space_char(char_at(text, start))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string heading_text(const model::Para& para) {
    return std::string(trim_white_space(plain_paragraph_text(para)));
}

std::int64_t total_order_key(double value) {
    const auto bits = std::bit_cast<std::int64_t>(value);
    return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}

}  // namespace layout::compose
