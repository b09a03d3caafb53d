#include "layout/epub/epub_lists.hpp"

#include <fmt/format.h>

#include <limits>

#include "base/utf8.hpp"

namespace layout::epub {

namespace {

using model::Bullet;
using model::Numbered;
using model::NumberStyle;

// A level with no item of its own between a list and a deeper one: an item without a marker.
constexpr std::string_view kGapClass = "list-gap";

// The marker of a bullet list's items: the keyword where CSS has the shape, else the character itself.
std::string bullet_declarations(char32_t bullet) {
    switch (bullet) {
        case U'\u2022':
            return "list-style-type: disc;";
        case U'\u25E6':
            return "list-style-type: circle;";
        case U'\u25AA':
        case U'\u25A0':
            return "list-style-type: square;";
        default:
            break;
    }
    std::string marker;
    if (bullet == U'"' || bullet == U'\\') marker += '\\';
    if (bullet < 0x20 || bullet == 0x7F) bullet = U'\u2022';
    base::utf8::append(marker, bullet);
    return fmt::format("list-style-type: \"{} \";", marker);
}

// The type attribute of an ordered list; decimal needs none.
std::string_view number_type(NumberStyle style) {
    switch (style) {
        case NumberStyle::RomanUpper:
            return " type=\"I\"";
        case NumberStyle::RomanLower:
            return " type=\"i\"";
        case NumberStyle::LettersUpper:
            return " type=\"A\"";
        case NumberStyle::LettersLower:
            return " type=\"a\"";
        case NumberStyle::Arabic:
            break;
    }
    return {};
}

// The CSS name of a numbering style, which a counter style of a suffix of its own extends.
std::string_view counter_system(NumberStyle style) {
    switch (style) {
        case NumberStyle::RomanUpper:
            return "upper-roman";
        case NumberStyle::RomanLower:
            return "lower-roman";
        case NumberStyle::LettersUpper:
            return "upper-alpha";
        case NumberStyle::LettersLower:
            return "lower-alpha";
        case NumberStyle::Arabic:
            break;
    }
    return "decimal";
}

}  // namespace

std::string epub_suffix_counter(const Numbered& numbered) {
    if (numbered.suffix == ".") return {};
    std::string name = fmt::format("n-{}-", counter_system(numbered.style));
    for (const unsigned char c : numbered.suffix) name += fmt::format("{:02x}", c);
    return numbered.suffix.empty() ? name + "none" : name;
}

std::string epub_counter_suffix(std::string_view suffix) {
    std::string out;
    for (std::size_t pos = 0; pos < suffix.size();) {
        const std::size_t at = pos;
        const char32_t cp = base::utf8::next(suffix, pos);
        if (cp < 0x20 || cp == 0x7F) continue;
        if (cp == U'"' || cp == U'\\') out += '\\';
        out.append(suffix, at, pos - at);
    }
    return out + " ";
}

void EpubLists::open_list(std::string& out, unsigned level, std::string tag, std::string key,
                          std::string start) {
    // A nested list follows the text of the item it is in.
    if (!open_.empty()) out += '\n';
    out += fmt::format("<{}{}>\n", key, start);
    open_.push_back({level, std::move(tag), std::move(key), 1});
}

void EpubLists::start_item(std::string& out, const ListItem& item) {
    while (!open_.empty() && open_.back().level > item.level) close_last(out);

    std::string tag, key;
    const auto* numbered = std::get_if<Numbered>(&item.kind);
    if (numbered) {
        tag = "ol";
        key = fmt::format("ol{}", number_type(numbered->style));
        // A suffix other than the point every reader writes is a counter style of its own.
        if (const std::string counter = epub_suffix_counter(*numbered); !counter.empty()) {
            rules_.try_emplace(
                "@counter-style " + counter,
                fmt::format("system: extends {}; suffix: \"{}\";", counter_system(numbered->style),
                            epub_counter_suffix(numbered->suffix)));
            rules_.try_emplace(counter, fmt::format("list-style-type: {};", counter));
            key += fmt::format(" class=\"{}\"", counter);
        }
    } else {
        const char32_t bullet = std::get<Bullet>(item.kind).character;
        const std::string cls = fmt::format("bullet-{:x}", static_cast<std::uint32_t>(bullet));
        rules_.try_emplace(cls, bullet_declarations(bullet));
        tag = "ul";
        key = fmt::format("ul class=\"{}\"", cls);
    }

    if (!open_.empty() && open_.back().level == item.level) {
        if (open_.back().key == key) {
            out += "</li>\n";
        } else {
            close_last(out);
        }
    }
    if (open_.empty() || open_.back().level < item.level) {
        for (unsigned gap = open_.empty() ? 0 : open_.back().level + 1; gap < item.level; ++gap) {
            rules_.try_emplace(std::string(kGapClass), "list-style-type: none;");
            open_list(out, gap, "ul", fmt::format("ul class=\"{}\"", kGapClass), "");
            out += "<li>";
        }
        const std::string start =
            numbered && item.number != 1 ? fmt::format(" start=\"{}\"", item.number) : std::string();
        open_list(out, item.level, tag, key, start);
        if (numbered) open_.back().next = item.number;
    }

    Open& list = open_.back();
    std::string value;
    if (numbered) {
        if (item.number != list.next) value = fmt::format(" value=\"{}\"", item.number);
        list.next = item.number + (item.number < std::numeric_limits<std::uint32_t>::max() ? 1 : 0);
    }
    out += item.paragraph_class.empty()
               ? fmt::format("<li{}{}>", value, item.marks)
               : fmt::format("<li class=\"{}\"{}{}>", item.paragraph_class, value, item.marks);
}

void EpubLists::close_last(std::string& out) {
    out += fmt::format("</li>\n</{}>\n", open_.back().tag);
    open_.pop_back();
}

void EpubLists::close(std::string& out) {
    while (!open_.empty()) close_last(out);
}

}  // namespace layout::epub
