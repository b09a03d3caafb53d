#include "docimport/html_import.hpp"

#include "base/utf8.hpp"
#include "docimport/html_builder.hpp"
#include "docimport/html_tokenizer.hpp"
#include "docimport/text_decoding.hpp"

namespace docimport {
namespace {

constexpr std::size_t kLabelWindow = 4096;

bool is_label_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::optional<std::string> html_charset_label(std::string_view bytes) {
    std::string head = base::utf8::sanitize(bytes.substr(0, kLabelWindow));
    for (char& c : head) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const std::size_t at = head.find("charset=");
    if (at == std::string::npos) return std::nullopt;
    std::size_t start = at + 8;
    while (start < head.size() && (head[start] == '"' || head[start] == '\'')) ++start;
    std::size_t end = start;
    while (end < head.size() && is_label_char(head[end])) ++end;
    if (end == start) return std::nullopt;
    return head.substr(start, end - start);
}

std::string decode_html_bytes(std::string_view bytes) {
    const bool marked =
        bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    const auto label = marked ? std::nullopt : html_charset_label(bytes);
    const auto encoding = label ? encoding_for_label(*label) : std::nullopt;
    if (!encoding) return decode_text_bytes(bytes);
    // A page that says it is UTF-16 but has no byte-order mark is ASCII-compatible text.
    if (encoding->is_utf16()) return decode_with_encoding(bytes, utf8_encoding());
    return decode_with_encoding(bytes, *encoding);
}

std::expected<ImportParagraphs, ImportError> import_html_text(std::string_view text) {
    HtmlBuilder builder(reversed_list_sizes(text));
    HtmlTokenizer tokenizer(text);
    while (auto token = tokenizer.next()) {
        if (!builder.handle_html_token(std::move(*token))) break;
    }
    return std::move(builder).finish();
}

std::expected<ImportParagraphs, ImportError> import_html(std::string_view bytes) {
    return import_html_text(decode_html_bytes(bytes));
}

}  // namespace docimport
