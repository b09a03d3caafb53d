#include "docimport/html_builder.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "base/base64.hpp"
#include "base/utf8.hpp"
#include "docimport/links.hpp"
#include "docimport/list_labels.hpp"
#include "docimport/paragraph_edits.hpp"
#include "docimport/picture_size.hpp"
#include "docimport/text_decoding.hpp"
#include "docimport/unicode_space.hpp"
#include "docimport/word_html_lists.hpp"

namespace docimport {
namespace {

// Tags whose start and end tags end the open paragraph.
constexpr std::array<std::string_view, 49> kBlockElements = {
    "p",       "div",        "section", "article",    "header", "footer",   "main",    "nav",     "aside",
    "address", "blockquote", "figure",  "figcaption", "form",   "fieldset", "legend",  "details", "summary",
    "center",  "dl",         "dt",      "dd",         "ul",     "ol",       "li",      "h1",      "h2",
    "h3",      "h4",         "h5",      "h6",         "pre",    "table",    "caption", "thead",   "tbody",
    "tfoot",   "tr",         "td",      "th",         "hr",     "body",     "html",    "title",   "textarea",
    "option",  "menu",       "hgroup",  "listing",
};

constexpr std::array<std::string_view, 3> kBullets = {"\u2022", "\u25E6", "\u25AA"};
constexpr float kPointsPerPixel = 0.75f;

bool is_block_element(std::string_view name) {
    return std::find(kBlockElements.begin(), kBlockElements.end(), name) != kBlockElements.end();
}

template <typename T>
std::optional<T> parse_unsigned(std::string_view text) {
    text = trim_white_space(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A rowspan of 0 reaches to the end of its row group, where every span ends.
std::uint16_t rowspan_of(HtmlAttributes attributes) {
    const auto value = attribute_value(attributes, "rowspan");
    const auto span = value ? parse_unsigned<std::uint16_t>(*value) : std::nullopt;
    if (!span) return 1;
    return *span == 0 ? UINT16_MAX : *span;
}

std::uint16_t colspan_of(HtmlAttributes attributes) {
    const auto value = attribute_value(attributes, "colspan");
    const auto span = value ? parse_unsigned<std::uint16_t>(*value) : std::nullopt;
    if (!span || *span == 0) return 1;
    return std::min<std::uint16_t>(*span, 64);
}

bool asks_page_break(HtmlAttributes attributes) {
    const auto says_page = [](const std::optional<std::string>& value) {
        return value &&
               (value->find("always") != std::string::npos || value->find("page") != std::string::npos);
    };
    return says_page(style_property(attributes, "page-break-before")) ||
           says_page(style_property(attributes, "break-before"));
}

// Every stretch of white space but the kept spaces becomes one space.
std::string collapse_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool in_space = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto byte = static_cast<unsigned char>(text[pos]);
        const char32_t cp = byte < 0x80 ? text[pos++] : base::utf8::next(text, pos);
        if (is_collapsible_space(cp)) {
            if (!in_space) out.push_back(' ');
            in_space = true;
            continue;
        }
        in_space = false;
        out.append(text.substr(start, pos - start));
    }
    return out;
}

std::string without_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (!is_white_space(base::utf8::next(text, pos))) out.append(text.substr(start, pos - start));
    }
    return out;
}

// Base64 with its padding optional.
std::optional<std::vector<std::uint8_t>> decode_base64_payload(std::string payload) {
    switch (payload.size() % 4) {
        case 2:
            payload += "==";
            break;
        case 3:
            payload += "=";
            break;
        case 1:
            return std::nullopt;
        default:
            break;
    }
    auto decoded = base::base64::decode(payload);
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
}

std::optional<std::string> joined_title(const std::optional<std::string>& title) {
    if (!title) return std::nullopt;
    std::string out;
    std::size_t pos = 0;
    const std::string_view text = *title;
    bool pending_space = false;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (is_white_space(base::utf8::next(text, pos))) {
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) out.push_back(' ');
        pending_space = false;
        out.append(text.substr(start, pos - start));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace

bool HtmlBuilder::add_size(std::uint64_t amount) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    size_used_ = amount > top - size_used_ ? top : size_used_ + amount;
    if (size_used_ > kSizeLimit) too_large_ = true;
    return !too_large_;
}

RunFlags HtmlBuilder::top_flags() const {
    return element_stack_.empty() ? RunFlags{} : element_stack_.back().flags;
}

std::optional<std::string> HtmlBuilder::top_link() const {
    if (element_stack_.empty() || !element_stack_.back().link_owner) return std::nullopt;
    return element_stack_[*element_stack_.back().link_owner].own_link;
}

bool HtmlBuilder::top_is_pre() const {
    return !element_stack_.empty() && element_stack_.back().pre;
}

ImportCell& HtmlBuilder::open_cell_of(OpenTable& table) {
    if (!table.open_cell) table.open_cell = ImportCell{{}, 1};
    return *table.open_cell;
}

void HtmlBuilder::place_block(ImportBlock block) {
    if (!add_size(SizeAccount::kBlockCost)) return;
    if (table_stack_.empty()) {
        result_blocks_.push_back(std::move(block));
    } else {
        open_cell_of(table_stack_.back()).blocks.push_back(std::move(block));
    }
}

ImportParagraph& HtmlBuilder::ensure_paragraph() {
    if (open_paragraph_) return *open_paragraph_;
    ImportParagraph paragraph;
    if (!element_stack_.empty()) {
        const OpenElement& top = element_stack_.back();
        paragraph.style = top.pre ? ImportStyle::CodeBlock : top.para_style.value_or(ImportStyle::Body);
        paragraph.heading_level = top.heading_level;
        paragraph.align = top.align.value_or(ImportAlign::Start);
        paragraph.indent = top.indent;
    }
    if (pending_marker_) {
        paragraph.marker = std::move(pending_marker_);
        pending_marker_.reset();
        paragraph.list_level = pending_list_level_;
        const auto lists = static_cast<std::uint8_t>(list_stack_.size() & 0xFF);
        paragraph.indent = paragraph.indent > lists ? static_cast<std::uint8_t>(paragraph.indent - lists) : 0;
    }
    open_paragraph_ = std::move(paragraph);
    return *open_paragraph_;
}

namespace {

// Whether a start tag hides what it holds, as a browser shows nothing of an element "hidden" or styled
// "display: none".
bool hides_content(const HtmlToken::StartTag& start) {
    return attribute_value(start.attributes, "hidden") ||
           style_property(start.attributes, "display") == std::optional<std::string>("none");
}

bool is_void_element(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kVoid = {"area",  "base",   "br",    "col",  "embed",
                                                               "hr",    "img",    "input", "link", "meta",
                                                               "param", "source", "track", "wbr"};
    return std::find(kVoid.begin(), kVoid.end(), name) != kVoid.end();
}

}  // namespace

// Tokens inside a hidden element are passed over, its own nested elements of its name counted to find
// its end.
bool HtmlBuilder::skips_hidden(const HtmlToken& token) {
    if (const auto* start = std::get_if<HtmlToken::StartTag>(&token.value)) {
        if (hidden_) {
            if (start->name == hidden_->name && !start->self_closing) ++hidden_->open;
            return true;
        }
        if (in_head_ || !hides_content(*start)) return false;
        if (!start->self_closing && !is_void_element(start->name)) hidden_ = HiddenElement{start->name, 1};
        return true;
    }
    if (!hidden_) return false;
    if (const auto* end = std::get_if<HtmlToken::EndTag>(&token.value); end && end->name == hidden_->name) {
        if (--hidden_->open == 0) hidden_.reset();
    }
    return true;
}

bool counts_down_from_size(const HtmlToken::StartTag& tag) {
    if (tag.name != "ol" || !attribute_value(tag.attributes, "reversed")) return false;
    const auto start = attribute_value(tag.attributes, "start");
    return !start || !parse_unsigned<std::uint32_t>(*start);
}

std::vector<std::uint32_t> reversed_list_sizes(std::string_view text) {
    std::vector<std::uint32_t> sizes;
    // Most pages have no reversed list, and their text is not read twice.
    constexpr std::string_view kWord = "reversed";
    const auto same = [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; };
    if (std::search(text.begin(), text.end(), kWord.begin(), kWord.end(), same) == text.end()) return sizes;
    const auto is_list = [](std::string_view name) { return name == "ol" || name == "ul" || name == "menu"; };
    // Of each open list, its entry in the sizes when it counts down.
    std::vector<std::optional<std::size_t>> open;
    HtmlTokenizer tokenizer(text);
    while (auto token = tokenizer.next()) {
        if (const auto* start = std::get_if<HtmlToken::StartTag>(&token->value)) {
            if (is_list(start->name)) {
                const bool counted = counts_down_from_size(*start);
                open.push_back(counted ? std::optional(sizes.size()) : std::nullopt);
                if (counted) sizes.push_back(0);
            } else if (start->name == "li" && !open.empty() && open.back()) {
                ++sizes[*open.back()];
            }
        } else if (const auto* end = std::get_if<HtmlToken::EndTag>(&token->value)) {
            if (is_list(end->name) && !open.empty()) open.pop_back();
        }
    }
    return sizes;
}

bool HtmlBuilder::handle_html_token(HtmlToken token) {
    if (too_large_) return false;
    // Counted here, hidden or not, as `reversed_list_sizes` counts them.
    next_reversed_size_.reset();
    if (const auto* start = std::get_if<HtmlToken::StartTag>(&token.value);
        start && counts_down_from_size(*start)) {
        if (reversed_lists_met_ < reversed_sizes_.size())
            next_reversed_size_ = reversed_sizes_[reversed_lists_met_];
        ++reversed_lists_met_;
    }
    if (skips_hidden(token)) return true;
    if (auto* start = std::get_if<HtmlToken::StartTag>(&token.value)) {
        if (start->name == "head") {
            in_head_ = true;
        } else if (start->name == "body") {
            in_head_ = false;
            open_element(start->name, start->attributes, start->self_closing);
        } else if (!in_head_ || start->name == "title") {
            open_element(start->name, start->attributes, start->self_closing);
        }
    } else if (auto* end = std::get_if<HtmlToken::EndTag>(&token.value)) {
        if (end->name == "head") {
            in_head_ = false;
        } else if (!in_head_ || end->name == "title") {
            close_element(end->name);
        }
    } else if (auto* text = std::get_if<HtmlToken::Text>(&token.value)) {
        if (!in_head_ || title_capture_) add_text(text->text);
    }
    return !too_large_;
}

void HtmlBuilder::add_text(std::string_view text) {
    if (!add_size(text.size())) return;
    if (title_capture_) {
        if (!title_text_) title_text_.emplace();
        title_text_->append(text);
        return;
    }
    if (word_label_) {
        if (word_label_->size() < 256) word_label_->append(text);
        return;
    }
    if (!table_stack_.empty()) {
        const OpenTable& table = table_stack_.back();
        if ((!table.open_row || !table.open_cell) && is_all_white_space(text)) return;
    }
    const RunFlags flags = top_flags();
    const std::optional<std::string> link = top_link();
    if (top_is_pre()) {
        add_run(ensure_paragraph(), without_cr_lf(text), flags, link);
        return;
    }
    std::string collapsed = collapse_white_space(text);
    if (collapsed == " " && !open_paragraph_) return;
    std::string_view piece = collapsed;
    const bool fresh = !open_paragraph_;
    ImportParagraph& paragraph = ensure_paragraph();
    const bool after_space = !paragraph.runs.empty() && (paragraph.runs.back().text.ends_with(' ') ||
                                                         paragraph.runs.back().text.ends_with('\n'));
    if (fresh || paragraph.runs.empty() || after_space)
        piece = trim_start_white_space(piece, is_collapsible_space);
    add_run(paragraph, piece, flags, link);
}

void HtmlBuilder::open_element(const std::string& name, const std::vector<HtmlAttribute>& attributes,
                               bool self_closing) {
    const bool block = is_block_element(name);
    if (block) flush_paragraph();
    if (block) word_list_level_ = name == "p" ? word_list_level(attributes) : std::nullopt;
    if (name == "span" && !self_closing && word_list_level_ && opens_word_label(attributes)) return;
    if (table_stack_.empty() && asks_page_break(attributes))
        place_block(ImportBlock{ImportBlock::PageBreak{}});

    bool pushed = !self_closing;
    if (name == "br") {
        add_run(ensure_paragraph(), "\n", top_flags(), std::nullopt);
        return;
    } else if (name == "hr") {
        flush_paragraph();
        place_block(ImportBlock{ImportBlock::Rule{}});
        return;
    } else if (name == "table") {
        if (table_stack_.size() >= kMaxTables) {
            too_large_ = true;
        } else {
            OpenTable& table = table_stack_.emplace_back();
            table.table_background = element_background(attributes);
            table.table_align = style_align(attributes);
        }
        return;
    } else if (name == "col") {
        if (!table_stack_.empty()) table_stack_.back().widths.add_col(attributes);
        return;
    } else if (name == "tr") {
        close_cell();
        if (!table_stack_.empty()) {
            OpenTable& table = table_stack_.back();
            finish_row(table);
            table.open_row.emplace();
            table.row_all_header = true;
            table.row_background = element_background(attributes);
            if (!table.row_background) table.row_background = table.background_below_row();
            table.row_align = element_align(attributes);
        }
        return;
    } else if (name == "td" || name == "th") {
        open_cell(name, attributes);
        pushed = true;
    } else if (name == "thead" || name == "tbody" || name == "tfoot") {
        end_row_group();
        if (table_stack_.empty()) return;
        table_stack_.back().in_thead = name == "thead";
        table_stack_.back().group_background = element_background(attributes);
        table_stack_.back().group_align = element_align(attributes);
        return;
    } else if (name == "ul" || name == "ol" || name == "menu") {
        open_list(name, attributes);
    } else if (name == "li") {
        start_list_item(attributes);
    } else if (name == "img") {
        place_picture(attributes);
        return;
    } else if (name == "q" && !self_closing) {
        // A browser sets a quotation in quotation marks, single ones inside another.
        add_text(quotes_open_++ % 2 == 0 ? "\u201c" : "\u2018");
    } else if ((name == "ruby" || name == "rp" || name == "rt") && !self_closing) {
        open_ruby_part(name);
    } else if (name == "title") {
        // A self-closing title holds nothing: the text after it belongs to the body.
        title_capture_ = !self_closing;
        return;
    }
    if (!pushed || too_large_) return;

    OwnValues own;
    own.flags = element_char_flags(name, attributes);
    const auto with = [&own](bool RunFlags::*flag) {
        RunFlags flags = own.flags.value_or(RunFlags{});
        flags.*flag = true;
        own.flags = flags;
    };
    if (name == "h1" || name == "h2") {
        own.para_style = ImportStyle::Heading;
        own.heading_level = name == "h1" ? 1 : 2;
    } else if (name == "h3" || name == "h4" || name == "h5" || name == "h6") {
        own.para_style = ImportStyle::Heading;
        own.heading_level = 3;
    } else if (name == "dt" || name == "legend" || name == "caption" || name == "summary") {
        own.para_style = ImportStyle::Body;
        with(&RunFlags::bold);
    } else if (name == "td" || name == "th") {
        own.para_style = ImportStyle::Body;
    } else if (name == "dd" || name == "ul" || name == "ol" || name == "menu") {
        own.indent_step = 1;
    } else if (name == "blockquote") {
        with(&RunFlags::italic);
        own.indent_step = 1;
    } else if (name == "figcaption") {
        with(&RunFlags::italic);
    } else if (name == "pre" || name == "listing" || name == "textarea") {
        own.pre = true;
    } else if (name == "a") {
        if (const auto href = attribute_value(attributes, "href")) {
            const std::string_view target = trim_white_space(*href);
            if (is_outward_link(target)) own.own_link = std::string(target);
        }
    }
    own.align = name == "center" ? std::optional(ImportAlign::Center) : element_align(attributes);
    if ((name == "td" || name == "th") && !own.align && !table_stack_.empty()) own.align = cell_align(name);

    const bool brings = own.flags || own.own_link || own.align || own.pre;
    if (block || brings) push_element(name, std::move(own));
}

std::optional<ImportAlign> HtmlBuilder::cell_align(std::string_view name) const {
    const OpenTable& table = table_stack_.back();
    for (const auto& align : {table.row_align, table.group_align, table.table_align})
        if (align) return align;
    // A browser centres a heading cell that nothing around it aligns.
    if (name == "th" && (element_stack_.empty() || !element_stack_.back().align)) return ImportAlign::Center;
    return std::nullopt;
}

void HtmlBuilder::push_element(const std::string& name, OwnValues own) {
    if (element_stack_.size() >= kMaxElements) {
        too_large_ = true;
        return;
    }
    OpenElement entry;
    entry.name = name;
    const OpenElement* below = element_stack_.empty() ? nullptr : &element_stack_.back();
    if (own.para_style) {
        entry.para_style = own.para_style;
        entry.heading_level = own.heading_level;
    } else if (below != nullptr) {
        entry.para_style = below->para_style;
        entry.heading_level = below->heading_level;
    }
    entry.pre = own.pre || (below != nullptr && below->pre);
    entry.align = own.align ? own.align : (below != nullptr ? below->align : std::nullopt);
    const unsigned indent = (below != nullptr ? below->indent : 0u) + own.indent_step;
    entry.indent = static_cast<std::uint8_t>(std::min(indent, 255u));
    const RunFlags inherited = below != nullptr ? below->flags : RunFlags{};
    if (own.flags) {
        entry.flags =
            RunFlags{inherited.bold || own.flags->bold,
                     inherited.italic || own.flags->italic,
                     inherited.underline || own.flags->underline,
                     inherited.strike || own.flags->strike,
                     inherited.code || own.flags->code,
                     own.flags->position != ImportPosition::Normal ? own.flags->position : inherited.position,
                     own.flags->caps != ImportCaps::Normal ? own.flags->caps : inherited.caps,
                     own.flags->colour ? own.flags->colour : inherited.colour};
    } else {
        entry.flags = inherited;
    }
    if (own.own_link) {
        entry.link_owner = element_stack_.size();
        entry.own_link = std::move(own.own_link);
    } else if (below != nullptr) {
        entry.link_owner = below->link_owner;
    }
    element_stack_.push_back(std::move(entry));
}

void HtmlBuilder::open_list(const std::string& name, HtmlAttributes attributes) {
    OpenList list;
    const auto type = attribute_value(attributes, "type");
    if (type && (*type == "A" || *type == "I" || *type == "a" || *type == "i"))
        list.number_type = std::string(*type);
    // A list's style numbers it over its "type", as editors write their lists.
    if (auto numbering = list_style_numbering(attributes)) list.number_type = std::move(*numbering);
    const auto start = attribute_value(attributes, "start");
    const auto start_number = start ? parse_unsigned<std::uint32_t>(*start) : std::nullopt;
    list.counter = start_number.value_or(1);
    list.ordered = name == "ol";
    // A reversed list counts down from its start, or from its count of items where that is known.
    if (list.ordered && attribute_value(attributes, "reversed")) {
        list.descending = start_number || next_reversed_size_;
        if (!start_number && next_reversed_size_) list.counter = *next_reversed_size_;
    }
    if (list_stack_.size() >= kMaxLists) {
        too_large_ = true;
        return;
    }
    list_stack_.push_back(std::move(list));
}

void HtmlBuilder::start_list_item(HtmlAttributes attributes) {
    const std::size_t level = list_stack_.empty() ? 0 : list_stack_.size() - 1;
    if (!list_stack_.empty() && list_stack_.back().ordered) {
        OpenList& list = list_stack_.back();
        if (const auto value = attribute_value(attributes, "value")) {
            if (const auto number = parse_unsigned<std::uint32_t>(*value)) list.counter = *number;
        }
        pending_marker_ = list_number_label(list.counter, list.number_type);
        if (list.descending) {
            if (list.counter != 0) --list.counter;
        } else if (list.counter != std::numeric_limits<std::uint32_t>::max()) {
            ++list.counter;
        }
    } else {
        pending_marker_ = std::string(kBullets[(level & 0xFF) % 3]);
    }
    pending_list_level_ = static_cast<std::uint8_t>(level & 0xFF);
}

void HtmlBuilder::place_picture(HtmlAttributes attributes) {
    const auto src_attribute = attribute_value(attributes, "src");
    if (!src_attribute) return;
    const std::string_view src = trim_white_space(*src_attribute);
    if (!src.starts_with("data:")) return;
    const std::size_t comma = src.find(',');
    if (comma == std::string_view::npos) return;
    const std::string_view header = src.substr(5, comma - 5);
    if (header.find("base64") == std::string_view::npos) return;
    auto decoded = decode_base64_payload(without_white_space(src.substr(comma + 1)));
    if (!decoded) return;
    const std::uint64_t length = decoded->size();
    picture_bytes_used_ = length > kPictureLimit ? kPictureLimit + 1 : picture_bytes_used_ + length;
    if (picture_bytes_used_ > kPictureLimit) {
        too_large_ = true;
        return;
    }

    ImportBlock::Picture picture;
    const auto width = picture_length(attributes, "width");
    const auto height = picture_length(attributes, "height");
    if (width && height) {
        picture.has_size = true;
        picture.width = *width * kPointsPerPixel;
        picture.height = *height * kPointsPerPixel;
    } else if (width) {
        if (const auto pixels = picture_pixel_size(*decoded)) {
            const float w = pixels->width == 0 ? 1.0f : static_cast<float>(pixels->width);
            picture.has_size = true;
            picture.width = *width * kPointsPerPixel;
            picture.height = *width * kPointsPerPixel * static_cast<float>(pixels->height) / w;
        }
    }
    picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*decoded));
    flush_paragraph();
    place_block(ImportBlock{std::move(picture)});
}

void HtmlBuilder::close_element(const std::string& name) {
    if (word_label_ && name == "span" && --word_label_spans_ == 0) {
        finish_word_label();
        return;
    }
    if (name == "tr") {
        close_cell();
        if (!table_stack_.empty()) finish_row(table_stack_.back());
        return;
    }
    if (name == "td" || name == "th") {
        close_cell();
        return;
    }
    if (name == "title") {
        title_capture_ = false;
        return;
    }
    if (name == "q" && quotes_open_ > 0) add_text(--quotes_open_ % 2 == 0 ? "\u201d" : "\u2019");
    if (name == "rt" || name == "ruby") close_ruby_reading();
    if (name == "table") {
        close_table();
        return;
    }
    if (name == "ul" || name == "ol" || name == "menu") {
        flush_paragraph();
        if (!list_stack_.empty()) list_stack_.pop_back();
    } else if (name == "thead" || name == "tbody" || name == "tfoot") {
        // The end tag of a row is optional: a row left open in the head is finished as a head row.
        end_row_group();
    }
    if (is_block_element(name)) flush_paragraph();
    pop_to_name(name);
}

void HtmlBuilder::open_cell(std::string_view name, HtmlAttributes attributes) {
    close_cell();
    if (table_stack_.empty()) return;
    OpenTable& table = table_stack_.back();
    if (!table.open_row) {
        table.open_row.emplace();
        table.row_all_header = true;
        table.row_background = table.background_below_row();
        table.row_align.reset();
    }
    if (name == "td") table.row_all_header = false;
    while (const auto covered = table.spans.covering(table.column)) add_covered_cell(table, *covered);
    const std::uint16_t colspan = colspan_of(attributes);
    table.widths.add_cell(table.column, colspan, attributes);
    table.spans.add(table.column, colspan, rowspan_of(attributes),
                    CellPlace{table.rows.size(), table.open_row->size()});
    table.column += colspan;
    table.open_cell = ImportCell{{}, colspan};
    table.open_cell->shading = element_background(attributes);
    if (!table.open_cell->shading) table.open_cell->shading = table.row_background;
}

void HtmlBuilder::open_ruby_part(std::string_view name) {
    // A reading stands after its base in brackets, as a browser without ruby shows it: the page's own from
    // its "rp" elements, or ours.
    close_ruby_reading();
    if (name == "ruby") ruby_brackets_given_ = false;
    if (name == "rp") ruby_brackets_given_ = true;
    if (name == "rt" && !ruby_brackets_given_) {
        add_text("(");
        ruby_reading_open_ = true;
    }
}

void HtmlBuilder::close_ruby_reading() {
    if (!std::exchange(ruby_reading_open_, false)) return;
    add_text(")");
}

void HtmlBuilder::pop_to_name(std::string_view name) {
    for (std::size_t i = element_stack_.size(); i-- > 0;) {
        if (element_stack_[i].name == name) {
            element_stack_.resize(i);
            return;
        }
    }
}

void HtmlBuilder::cut_at_topmost_cell() {
    for (std::size_t i = element_stack_.size(); i-- > 0;) {
        if (element_stack_[i].name == "td" || element_stack_[i].name == "th") {
            element_stack_.resize(i);
            return;
        }
    }
}

// An empty cell where a cell of a row above spans down, so that the cells after it keep their columns.
void HtmlBuilder::add_covered_cell(OpenTable& table, const RowSpans::Cover& cover) {
    table.column += cover.colspan;
    if (!table.open_row || !add_size(SizeAccount::kBlockCost)) return;
    table.open_row->push_back(ImportCell{{}, cover.colspan});
    grow_row_span(table.rows, cover.origin);
}

void HtmlBuilder::finish_row(OpenTable& table) {
    if (!table.open_row) return;
    // Spans that reach past the row's last cell: empty cells up to and over them.
    while (const auto next = table.spans.next_covered(table.column)) {
        for (; table.column < *next; ++table.column) {
            if (add_size(SizeAccount::kBlockCost)) table.open_row->push_back(ImportCell{});
        }
        add_covered_cell(table, *table.spans.covering(*next));
    }
    table.spans.next_row();
    table.column = 0;
    std::vector<ImportCell> cells = std::move(*table.open_row);
    table.open_row.reset();
    if (cells.empty()) return;
    table.rows.push_back(ImportRow{std::move(cells), table.in_thead || table.row_all_header});
}

// Row spans reach no further than their row group.
void HtmlBuilder::end_row_group() {
    close_cell();
    if (table_stack_.empty()) return;
    OpenTable& table = table_stack_.back();
    finish_row(table);
    table.in_thead = false;
    table.group_background.reset();
    table.group_align.reset();
    table.spans = RowSpans{};
}

void HtmlBuilder::close_table() {
    close_cell();
    if (!table_stack_.empty()) finish_row(table_stack_.back());
    flush_paragraph();
    if (!table_stack_.empty()) {
        OpenTable table = std::move(table_stack_.back());
        table_stack_.pop_back();
        if (!table.rows.empty()) {
            std::uint64_t columns = 0;
            for (const ImportRow& row : table.rows) {
                std::uint64_t sum = 0;
                for (const ImportCell& cell : row.cells) sum += std::max<std::uint16_t>(cell.colspan, 1);
                columns = std::max(columns, sum);
            }
            place_block(ImportBlock{ImportTable{std::move(table.rows), table.widths.widths(columns)}});
        }
    }
    if (table_stack_.empty()) {
        for (std::size_t i = 0; i < element_stack_.size(); ++i) {
            if (element_stack_[i].name == "td" || element_stack_[i].name == "th") {
                element_stack_.resize(i);
                break;
            }
        }
    }
}

// Whether a span of a Word list item starts its label; the spans inside the label are counted.
bool HtmlBuilder::opens_word_label(HtmlAttributes attributes) {
    if (word_label_) {
        ++word_label_spans_;
        return false;
    }
    if (!holds_word_list_label(attributes) || (open_paragraph_ && !open_paragraph_->runs.empty()))
        return false;
    word_label_.emplace();
    word_label_spans_ = 1;
    return true;
}

// The label read becomes the marker of the paragraph it opens.
void HtmlBuilder::finish_word_label() {
    std::optional<std::string> marker = word_list_marker(*word_label_);
    word_label_.reset();
    if (!marker || !word_list_level_) return;
    if (open_paragraph_) {
        open_paragraph_->marker = std::move(marker);
        open_paragraph_->list_level = *word_list_level_;
    } else {
        pending_marker_ = std::move(marker);
        pending_list_level_ = *word_list_level_;
    }
}

void HtmlBuilder::flush_paragraph() {
    word_label_.reset();
    if (!open_paragraph_) return;
    ImportParagraph paragraph = std::move(*open_paragraph_);
    open_paragraph_.reset();
    // A line that holds only a break shows as an empty line, as editors write an empty paragraph.
    const bool held_break =
        paragraph.style != ImportStyle::CodeBlock &&
        std::any_of(paragraph.runs.begin(), paragraph.runs.end(),
                    [](const ImportRun& run) { return run.text.find('\n') != std::string::npos; });
    if (paragraph.style != ImportStyle::CodeBlock) {
        trim_paragraph(paragraph, is_collapsible_space);
    } else {
        auto& runs = paragraph.runs;
        while (!runs.empty()) {
            std::string& text = runs.back().text;
            while (text.ends_with('\n')) text.pop_back();
            if (!text.empty()) break;
            runs.pop_back();
        }
        if (!runs.empty() && runs.front().text.starts_with('\n')) {
            runs.front().text.erase(0, 1);
            if (runs.front().text.empty()) runs.erase(runs.begin());
        }
    }
    if (paragraph.runs.empty() && !paragraph.marker && !held_break) return;
    if (!table_stack_.empty() && !table_stack_.back().open_row) return;
    place_block(ImportBlock{std::move(paragraph)});
}

void HtmlBuilder::close_cell() {
    flush_paragraph();
    cut_at_topmost_cell();
    if (table_stack_.empty() || !table_stack_.back().open_cell) return;
    OpenTable& table = table_stack_.back();
    ImportCell cell = std::move(*table.open_cell);
    table.open_cell.reset();
    if (!table.open_row) return;
    if (!add_size(SizeAccount::kBlockCost)) return;
    table.open_row->push_back(std::move(cell));
}

std::expected<ImportParagraphs, ImportError> HtmlBuilder::finish() && {
    while (!too_large_ && !table_stack_.empty()) close_element("table");
    flush_paragraph();
    if (too_large_) return std::unexpected(ImportError::TooLarge);
    return ImportParagraphs{std::move(result_blocks_), joined_title(title_text_)};
}

}  // namespace docimport
