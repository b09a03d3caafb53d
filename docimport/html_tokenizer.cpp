#include "docimport/html_tokenizer.hpp"

#include <algorithm>
#include <array>

#include "base/utf8.hpp"
#include "docimport/html_char_refs.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

constexpr std::array<std::string_view, 9> kRawTextElements = {
    "xmp", "svg", "math", "style", "title", "script", "textarea", "noscript", "template",
};

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_alnum(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9');
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// Byte length of the white-space character at `pos`, or 0.
std::size_t space_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    std::size_t next = pos;
    const char32_t cp = base::utf8::next(text, next);
    return is_white_space(cp) ? next - pos : 0;
}

std::size_t skip_spaces(std::string_view text, std::size_t pos) {
    while (std::size_t n = space_at(text, pos)) pos += n;
    return pos;
}

// The end of a tag: the first ">" outside a quoted stretch, or the end of the text.
std::size_t tag_end(std::string_view text, std::size_t from) {
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return text.size();
}

// The first "</name" from `from`, the name compared without ASCII case.
std::size_t find_raw_end(std::string_view text, std::size_t from, std::string_view name) {
    std::size_t at = text.find("</", from);
    while (at != std::string_view::npos) {
        if (equals_ignoring_ascii_case(text.substr(at + 2, name.size()), name)) return at;
        at = text.find("</", at + 1);
    }
    return std::string_view::npos;
}

std::vector<HtmlAttribute> read_attributes(std::string_view rest) {
    std::vector<HtmlAttribute> attributes;
    std::size_t pos = 0;
    for (;;) {
        while (pos < rest.size()) {
            if (rest[pos] == '/') {
                ++pos;
            } else if (std::size_t n = space_at(rest, pos)) {
                pos += n;
            } else {
                break;
            }
        }
        if (pos >= rest.size()) break;
        const std::size_t name_start = pos;
        while (pos < rest.size() && rest[pos] != '=' && space_at(rest, pos) == 0) ++pos;
        HtmlAttribute attribute{ascii_lowercase(rest.substr(name_start, pos - name_start)), {}};
        const std::size_t after_name = skip_spaces(rest, pos);
        if (after_name < rest.size() && rest[after_name] == '=') {
            pos = skip_spaces(rest, after_name + 1);
            if (pos < rest.size() && (rest[pos] == '"' || rest[pos] == '\'')) {
                const char quote = rest[pos];
                const std::size_t close = rest.find(quote, pos + 1);
                const std::size_t end = close == std::string_view::npos ? rest.size() : close;
                attribute.value = decode_char_refs(rest.substr(pos + 1, end - pos - 1));
                pos = close == std::string_view::npos ? rest.size() : close + 1;
            } else {
                const std::size_t value_start = pos;
                while (pos < rest.size() && space_at(rest, pos) == 0) ++pos;
                attribute.value = decode_char_refs(rest.substr(value_start, pos - value_start));
            }
        } else {
            pos = after_name;
        }
        if (!attribute.name.empty()) attributes.push_back(std::move(attribute));
    }
    return attributes;
}

}  // namespace

std::optional<HtmlToken> HtmlTokenizer::next() {
    if (queued_.empty()) scan();
    if (queued_.empty()) return std::nullopt;
    HtmlToken token = std::move(queued_.front());
    queued_.pop_front();
    return token;
}

void HtmlTokenizer::scan() {
    while (queued_.empty() && pos_ < text_.size()) {
        std::size_t lt = text_.find('<', pos_);
        while (lt != std::string_view::npos) {
            const bool starts =
                lt + 1 < text_.size() && (is_ascii_letter(text_[lt + 1]) || text_[lt + 1] == '!' ||
                                          text_[lt + 1] == '/' || text_[lt + 1] == '?');
            if (starts) break;
            lt = text_.find('<', lt + 1);
        }
        const std::size_t text_end = lt == std::string_view::npos ? text_.size() : lt;
        if (text_end > pos_) {
            queued_.push_back(
                HtmlToken{HtmlToken::Text{decode_char_refs(text_.substr(pos_, text_end - pos_))}});
        }
        if (lt == std::string_view::npos) {
            pos_ = text_.size();
            return;
        }
        read_construct(lt);
    }
}

void HtmlTokenizer::read_construct(std::size_t lt) {
    const std::string_view rest = text_.substr(lt);
    if (rest.starts_with("<!--")) {
        const std::size_t close = text_.find("-->", lt + 4);
        pos_ = close == std::string_view::npos ? text_.size() : close + 3;
        return;
    }
    if (rest.starts_with("<!") || rest.starts_with("<?")) {
        const std::size_t close = text_.find('>', lt + 1);
        pos_ = close == std::string_view::npos ? text_.size() : close + 1;
        return;
    }
    const std::size_t close = tag_end(text_, lt + 1);
    const std::string_view content = text_.substr(lt + 1, close - lt - 1);
    const std::size_t after = close == text_.size() ? close : close + 1;
    pos_ = after;
    if (content.starts_with('/')) {
        const std::string_view name_part = trim_white_space(content.substr(1));
        std::size_t n = 0;
        while (n < name_part.size() && is_ascii_alnum(name_part[n])) ++n;
        if (n > 0) queued_.push_back(HtmlToken{HtmlToken::EndTag{ascii_lowercase(name_part.substr(0, n))}});
        return;
    }
    read_start_tag(content, after);
}

void HtmlTokenizer::read_start_tag(std::string_view content, std::size_t after) {
    content = trim_end_white_space(content);
    const bool self_closing = content.ends_with('/');
    while (content.ends_with('/')) content.remove_suffix(1);
    std::size_t name_end = 0;
    while (name_end < content.size() && content[name_end] != '/' && space_at(content, name_end) == 0)
        ++name_end;
    HtmlToken::StartTag tag{ascii_lowercase(content.substr(0, name_end)),
                            read_attributes(content.substr(name_end)), self_closing};

    const bool raw = !self_closing && std::find(kRawTextElements.begin(), kRawTextElements.end(), tag.name) !=
                                          kRawTextElements.end();
    if (!raw) {
        queued_.push_back(HtmlToken{std::move(tag)});
        return;
    }
    const std::size_t raw_end = find_raw_end(text_, after, tag.name);
    const std::size_t content_end = raw_end == std::string_view::npos ? text_.size() : raw_end;
    if (raw_end == std::string_view::npos) {
        pos_ = text_.size();
    } else {
        const std::size_t gt = text_.find('>', raw_end);
        pos_ = gt == std::string_view::npos ? text_.size() : gt + 1;
    }
    if (tag.name != "title" && tag.name != "textarea") return;
    std::string name = tag.name;
    queued_.push_back(HtmlToken{std::move(tag)});
    queued_.push_back(HtmlToken{HtmlToken::Text{decode_char_refs(text_.substr(after, content_end - after))}});
    queued_.push_back(HtmlToken{HtmlToken::EndTag{std::move(name)}});
}

std::vector<HtmlToken> tokenize_html(std::string_view text) {
    HtmlTokenizer tokenizer(text);
    std::vector<HtmlToken> tokens;
    while (auto token = tokenizer.next()) tokens.push_back(std::move(*token));
    return tokens;
}

}  // namespace docimport
