#include "shell/self_test_book_lists.hpp"

#include <fmt/format.h>

#include "docimport/html_styles.hpp"
#include "docimport/html_tokenizer.hpp"

namespace shell {

namespace {

constexpr std::string_view kCounterStyle = "@counter-style";

// The CSS string that starts at `at`, a quote, unescaped; `at` is left past its closing quote.
std::string css_string(std::string_view css, std::size_t& at) {
    std::string out;
    const char quote = css[at++];
    while (at < css.size() && css[at] != quote) {
        if (css[at] == '\\' && at + 1 < css.size()) ++at;
        out += css[at++];
    }
    ++at;
    return out;
}

}  // namespace

std::map<std::string, std::string> book_counter_suffixes(std::string_view css) {
    std::map<std::string, std::string> out;
    for (std::size_t at = css.find(kCounterStyle); at != std::string_view::npos;
         at = css.find(kCounterStyle, at)) {
        at += kCounterStyle.size();
        const std::size_t name = css.find_first_not_of(" \t\n", at);
        const std::size_t open = css.find('{', at);
        const std::size_t close = css.find('}', at);
        if (name == std::string_view::npos || open == std::string_view::npos || close < open) break;
        const std::size_t end = css.find_first_of(" \t\n{", name);
        std::string suffix = ".";  // what the style extends writes, for none of its own
        if (const std::size_t key = css.find("suffix:", open); key < close) {
            std::size_t quote = css.find_first_of("\"'", key);
            if (quote < close) suffix = css_string(css, quote);
            if (suffix.ends_with(' ')) suffix.pop_back();
        }
        out.emplace(std::string(css.substr(name, end - name)), std::move(suffix));
        at = close;
    }
    return out;
}

std::vector<std::string> book_number_suffixes(std::string_view html,
                                              const std::map<std::string, std::string>& counters) {
    std::vector<std::string> out;
    std::vector<std::optional<std::string>> lists;  // the open lists' suffixes, none for a bullet list
    docimport::HtmlTokenizer tokens(html);
    while (auto token = tokens.next()) {
        if (const auto* end = std::get_if<docimport::HtmlToken::EndTag>(&token->value)) {
            if ((end->name == "ol" || end->name == "ul") && !lists.empty()) lists.pop_back();
            continue;
        }
        const auto* tag = std::get_if<docimport::HtmlToken::StartTag>(&token->value);
        if (!tag) continue;
        if (tag->name == "ul") lists.emplace_back();
        if (tag->name == "ol") {
            const auto counter =
                counters.find(std::string(docimport::attribute_value(tag->attributes, "class").value_or("")));
            lists.emplace_back(counter == counters.end() ? std::string(".") : counter->second);
        }
        if (tag->name == "li" && !lists.empty() && lists.back()) out.push_back(*lists.back());
    }
    return out;
}

std::string number_suffix_kind(std::string_view suffix) {
    return fmt::format("a number followed by \"{}\"", suffix);
}

}  // namespace shell
