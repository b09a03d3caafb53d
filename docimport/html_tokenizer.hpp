#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace docimport {

struct HtmlAttribute {
    std::string name;   // ASCII-lowercased, never empty
    std::string value;  // character references decoded, case kept

    bool operator==(const HtmlAttribute&) const = default;
};

struct HtmlToken {
    struct StartTag {
        std::string name;
        std::vector<HtmlAttribute> attributes;
        bool self_closing = false;
        bool operator==(const StartTag&) const = default;
    };
    struct EndTag {
        std::string name;
        bool operator==(const EndTag&) const = default;
    };
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };

    std::variant<StartTag, EndTag, Text> value;
    bool operator==(const HtmlToken&) const = default;
};

// Cuts HTML text into start tags, end tags and text, one token at a time. It knows comments,
// declarations, quoted attribute values and the elements whose content is taken whole, and
// nothing of tree building; it accepts any text.
class HtmlTokenizer {
  public:
    explicit HtmlTokenizer(std::string_view text) : text_(text) {}

    std::optional<HtmlToken> next();

  private:
    // Reads constructs until at least one token is queued or the text ends.
    void scan();
    void read_construct(std::size_t lt);
    void read_start_tag(std::string_view content, std::size_t after);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::deque<HtmlToken> queued_;
};

// All tokens of a text, for tests and tools.
std::vector<HtmlToken> tokenize_html(std::string_view text);

}  // namespace docimport
