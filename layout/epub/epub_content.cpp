#include "layout/epub/epub_content.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>
#include <utility>

#include "base/utf8.hpp"
#include "color_management/screen_colors.hpp"
#include "layout/compose/heading_text.hpp"
#include "layout/compose/text_variables.hpp"
#include "layout/epub/epub_escape.hpp"
#include "layout/epub/epub_frame_links.hpp"
#include "layout/epub/epub_lists.hpp"
#include "layout/epub/epub_pictures.hpp"
#include "layout/epub/epub_run_formats.hpp"
#include "layout/epub/epub_table_places.hpp"
#include "layout/epub/epub_text_marks.hpp"
#include "layout/model/cell_look.hpp"
#include "layout/model/link_address.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/scene_paint.hpp"
#include "layout/scene/text_frame_scene.hpp"

namespace layout::epub {

using namespace layout::model;

// Only addresses with a scheme resolve from inside the book; page links have no page to go to.
std::optional<std::string> epub_link_address(const Link* link) {
    if (!link) return std::nullopt;
    const auto* url = std::get_if<UrlLink>(link);
    if (!url) return std::nullopt;
    const std::string_view text = url->url;
    if (!layout::model::is_followable_address(text)) return std::nullopt;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (char c : text.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    return url->url;
}

namespace {

constexpr std::string_view kStyleHead =
    "body { margin: 0 5%; line-height: 1.4; }\n"
    "figure { margin: 1em 0; text-align: center; }\n"
    "img { max-width: 100%; }\n"
    "table { border-collapse: collapse; margin: 1em 0; }\n"
    "td, th { border: 1px solid #888; padding: 0.2em 0.4em; }\n";

constexpr unsigned kMaxHeadingElement = 6;
constexpr std::size_t kListLevels = 9;
constexpr std::size_t kCrossRefCharacters = 2000;
constexpr std::array<std::string_view, 5> kCodeWords = {"mono", "courier", "consolas", "menlo", "code"};

struct Unit {
    bool picture = false;
    Id id = 0;
    const Item* item = nullptr;  // a picture's frame
};

EpubInlineState with_pictures(std::vector<BookPicture>& pictures) {
    EpubInlineState state;
    state.pictures = &pictures;
    return state;
}

// What marks where links to pages lead: at the start of a story's block a mark of each page whose
// target it is, by page; on a picture the id of its page.
struct PageTargetMarks {
    std::map<std::pair<Id, std::size_t>, std::string> blocks;
    std::unordered_map<const Item*, std::string> pictures;
};

PageTargetMarks page_target_marks(const PageTargets& targets) {
    std::vector<std::uint64_t> pages;
    for (const auto& entry : targets) pages.push_back(entry.first);
    std::ranges::sort(pages);
    PageTargetMarks marks;
    for (const std::uint64_t page : pages) {
        const PageTarget& target = targets.at(page);
        if (target.picture)
            marks.pictures[target.picture] = epub_page_id(page);
        else
            marks.blocks[{target.story, target.block}] +=
                fmt::format("<span id=\"{}\"></span>", epub_page_id(page));
    }
    return marks;
}

struct BookState {
    explicit BookState(const Document& of) : document(of) {}
    BookState(const BookState&) = delete;  // the lists hold on to the style table

    const Document& document;
    EpubContent content;
    // Class: declarations, for the style sheet.
    std::map<std::string, std::string> styles;
    // (class of the style, declarations): the class written, so that no paragraph takes the rule of
    // another formatted otherwise.
    std::map<std::pair<std::string, std::string>, std::string> classes;
    std::array<std::uint32_t, kListLevels> counters{};
    EpubLists lists{styles};
    EpubInlineState inline_state = with_pictures(content.pictures);
    PageTargetMarks target_marks;
};

// A colour as the screen shows it, as CSS writes it.
std::string css_hex(const layout::model::Color& colour) {
    const color_management::Rgb8 rgb = color_management::display_rgb(colour);
    return fmt::format("#{:02x}{:02x}{:02x}", rgb.r, rgb.g, rgb.b);
}

// The colour a run's paint reference shows, as CSS writes it.
std::string css_color(const Document& document, std::uint32_t paint) {
    return css_hex(scene::run_color(document, paint));
}

std::string number(double value) {
    if (!std::isfinite(value)) value = 0.0;
    std::string text = fmt::format("{:.2f}", value);
    return text == "-0.00" ? "0.00" : text;
}

// The class and the declaration of a run's capitals; a book shows the letters as typed.
std::pair<std::string, std::string> caps_class(Caps caps) {
    switch (caps) {
        case Caps::AllCaps:
            return {"k-upper", "text-transform: uppercase;"};
        case Caps::SmallCaps:
            return {"k-small", "font-variant: small-caps;"};
        case Caps::AllSmallCaps:
            return {"k-all-small", "font-variant: all-small-caps;"};
        case Caps::Normal:
            break;
    }
    return {"k-normal", "text-transform: none; font-variant: normal;"};
}

std::string css_family(std::string_view name) {
    std::string family;
    for (char ch : name) {
        if (std::string_view("<>\";\\{}").find(ch) == std::string_view::npos) family += ch;
    }
    return family;
}

// A run in a family other than its paragraph's: a class named after the family, falling back to
// monospace for a code font, as a reader seldom has the font itself.
std::pair<std::string, std::string> family_class(std::string_view name) {
    std::string cls = "f-";
    std::string lowered;
    for (char ch : name) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        lowered += c;
        cls += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    const bool code = std::any_of(std::begin(kCodeWords), std::end(kCodeWords), [&](std::string_view word) {
        return lowered.find(word) != std::string::npos;
    });
    return {cls, fmt::format("font-family: \"{}\", {};", css_family(name), code ? "monospace" : "serif")};
}

// The rule of a paragraph's format; a list item's indents are its list's.
std::string declarations(const Document& document, const ParaFormat& format, bool list_item) {
    const TextFormat& c = format.character;
    const ParaStyle& p = format.paragraph;
    const double s = std::max(static_cast<double>(c.size), 1.0);
    const double b = std::max(static_cast<double>(document.styles.sheet.base_character.size), 1.0);
    const std::string family = css_family(c.font.family);
    std::string out =
        fmt::format("font-family: \"{}\", serif; font-size: {}em; margin: {}em 0 {}em 0;", family,
                    number(c.size / b), number(p.space_before / s), number(p.space_after / s));
    if (c.font.weight > 599) out += " font-weight: bold;";
    if (c.font.italic) out += " font-style: italic;";
    if (c.caps != Caps::Normal) out += " " + caps_class(c.caps).second;
    if (scene::run_color(document, c.paint) != scene::run_color(document, 0))
        out += fmt::format(" color: {};", css_color(document, c.paint));
    switch (p.align.kind) {
        case AlignKind::Left:
            out += " text-align: left;";
            break;
        case AlignKind::Center:
            out += " text-align: center;";
            break;
        case AlignKind::Right:
            out += " text-align: right;";
            break;
        case AlignKind::Justify:
            out += " text-align: justify;";
            break;
    }
    if (p.indent_left != 0.0f && !list_item)
        out += fmt::format(" margin-left: {}em;", number(p.indent_left / s));
    if (p.indent_right != 0.0f) out += fmt::format(" margin-right: {}em;", number(p.indent_right / s));
    if (p.indent_first != 0.0f && !list_item)
        out += fmt::format(" text-indent: {}em;", number(p.indent_first / s));
    if (p.hyphenation.enabled) out += " hyphens: auto;";
    return out + paragraph_format_declarations(c);
}

// A paragraph's rules, border and shading as CSS: the border around it, the rules on its top and bottom
// edges where it has no border, each with its offset as padding.
std::string decor_declarations(const Document& document, const ParaDecor& decor) {
    const auto line = [&](const std::optional<ParaRule>& rule) -> std::optional<std::string> {
        if (!rule || !rule->on || !std::isfinite(rule->weight) || rule->weight <= 0.0) return std::nullopt;
        return fmt::format("{}pt solid {}", number(rule->weight),
                           css_hex(resolve_swatch_color(document.swatches, rule->color)));
    };
    const auto offset = [](const ParaRule& rule) { return number(std::max(rule.offset, 0.0)); };
    std::string out;
    if (const auto border = line(decor.border)) {
        out += fmt::format(" border: {}; padding: {}pt;", *border, offset(*decor.border));
    } else {
        if (const auto above = line(decor.rule_above))
            out += fmt::format(" border-top: {}; padding-top: {}pt;", *above, offset(*decor.rule_above));
        if (const auto below = line(decor.rule_below))
            out +=
                fmt::format(" border-bottom: {}; padding-bottom: {}pt;", *below, offset(*decor.rule_below));
    }
    if (decor.shading && *decor.shading) {
        out += fmt::format(" background-color: {};",
                           css_hex(resolve_swatch_color(document.swatches, **decor.shading)));
    }
    return out;
}

std::string heading_text(const Para& para) {
    std::string text;
    for (const Run& run : para.runs) {
        if (run.special) continue;
        for (std::size_t pos = 0; pos < run.text.size();) {
            const std::size_t at = pos;
            if (base::utf8::next(run.text, pos) != 0xFFFC) text.append(run.text, at, pos - at);
        }
    }
    return text;
}

bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The class of a paragraph: its style's, or a numbered one of its own when a paragraph of the same class
// came with other declarations first.
std::string paragraph_class(BookState& book, const std::optional<std::string>& style, std::string rule) {
    const std::string base = epub_class_name(style);
    auto [found, added] = book.classes.try_emplace({base, rule});
    if (!added) return found->second;
    std::string name = base;
    for (unsigned n = 2; book.styles.contains(name); ++n) name = fmt::format("{}-{}", base, n);
    book.styles.emplace(name, std::move(rule));
    found->second = name;
    return name;
}

// The number a numbered list paragraph shows, counted as the printed pages count it.
std::uint32_t count_list_item(BookState& book, const List& list, const Numbered& numbered) {
    const std::size_t level = std::min<std::size_t>(list.level, kListLevels - 1);
    auto& counter = book.counters[level];
    if (numbered.start) {
        counter = *numbered.start;
    } else if (counter < std::numeric_limits<std::uint32_t>::max()) {
        ++counter;
    }
    for (std::size_t deeper = level + 1; deeper < kListLevels; ++deeper) book.counters[deeper] = 0;
    return counter;
}

// The item a list paragraph is written as, its number counted on.
ListItem item_of(BookState& book, const List& list, std::string paragraph_class) {
    ListItem item{
        std::min<unsigned>(list.level, kListLevels - 1), list.kind, 0, std::move(paragraph_class), {}};
    if (const auto* numbered = std::get_if<Numbered>(&list.kind))
        item.number = count_list_item(book, list, *numbered);
    return item;
}

// A paragraph's text, its drop cap's letters in a span of their own that stands that many lines high.
std::string paragraph_html(BookState& book, const Para& para, const ResolvedParagraph& resolved) {
    const TextFormat& format = resolved.format.character;
    const auto& drop = resolved.format.paragraph.drop_cap;
    const auto split = drop_cap_runs(para.runs, drop);
    if (!split) return epub_runs_html(book.document, para.runs, format, book.inline_state);
    const std::string drop_html = epub_runs_html(book.document, split->first, format, book.inline_state);
    const std::string rest_html = epub_runs_html(book.document, split->second, format, book.inline_state);
    const BookClass cls = drop_cap_class(drop->lines);
    book.inline_state.run_classes.try_emplace(cls.name, cls.declarations);
    return fmt::format("<span class=\"{}\">{}</span>{}", cls.name, drop_html, rest_html);
}

void write_paragraph(BookState& book, const Para& para) {
    const ResolvedParagraph resolved = resolve_style(book.document.styles, para);
    const bool heading = resolved.has_toc_level && resolved.toc_level > 0;
    const bool list_item = resolved.list && !heading;
    const std::string cls = paragraph_class(book, para.style,
                                            declarations(book.document, resolved.format, list_item) +
                                                decor_declarations(book.document, resolved.decor));
    const std::string inline_html = paragraph_html(book, para, resolved);
    const std::string marks =
        std::string(epub_direction_attribute(resolved.format.paragraph.direction)) +
        epub_language_attributes(resolved.format.character.language, book.inline_state.language);
    std::string& out = book.content.body;
    if (!list_item) book.lists.close(out);
    if (heading) {
        const std::size_t n = book.content.headings.size() + 1;
        const std::string anchor = fmt::format("h{}", n);
        const unsigned level = std::min<unsigned>(resolved.toc_level, kMaxHeadingElement);
        const std::string text = heading_text(para);
        book.content.headings.push_back({is_blank(text) ? std::string() : text, level, anchor});
        out += fmt::format("<h{0} id=\"{1}\" class=\"{2}\"{3}>{4}</h{0}>\n", level, anchor, cls, marks,
                           inline_html);
        out += std::exchange(book.inline_state.asides, {});
        return;
    }
    if (list_item) {
        ListItem item = item_of(book, *resolved.list, cls);
        item.marks = marks;
        book.lists.start_item(out, item);
        // The item stays open for a deeper list; its notes go inside it.
        out += inline_html;
        out += std::exchange(book.inline_state.asides, {});
        return;
    }
    out += fmt::format("<p class=\"{}\"{}>{}</p>\n", cls, marks, inline_html);
    out += std::exchange(book.inline_state.asides, {});
}

std::string trim_trailing_space(std::string text) {
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r')))
        text.pop_back();
    return text;
}

// A centred or right-aligned cell paragraph says so; the others read as the book's cells do, from the left.
std::string cell_align(const ResolvedParagraph& resolved) {
    switch (resolved.format.paragraph.align.kind) {
        case AlignKind::Center:
            return "text-align: center;";
        case AlignKind::Right:
            return "text-align: right;";
        default:
            return {};
    }
}

std::string style_attribute(const std::string& declarations) {
    return declarations.empty() ? std::string() : fmt::format(" style=\"{}\"", declarations);
}

// How a cell shows, from its own settings or its cell and table styles: its solid fill (a gradient is not
// kept), its stroke on every side, its inset and its vertical alignment.
std::string cell_look_declarations(const Document& document, const Table& table, const Cell& cell) {
    const CellProps look = cell_look(document.styles, table, cell);
    std::vector<std::string> out;
    const auto solid_color = [&](const Paint& paint) -> std::optional<std::string> {
        const auto painted = scene::paint_to_scene(document, paint, scene::Rect{0, 0, 1, 1});
        const auto* solid = painted ? std::get_if<scene::SolidPaint>(&*painted) : nullptr;
        if (solid == nullptr) return std::nullopt;
        return css_hex(solid->color);
    };
    if (look.fill) {
        if (const auto color = solid_color(*look.fill))
            out.push_back(fmt::format("background-color: {};", *color));
    }
    if (look.stroke || look.stroke_width) {
        const compose::ResolvedCellProps unset;
        const double width = look.stroke_width.value_or(unset.stroke_width);
        const auto color = solid_color(look.stroke.value_or(unset.stroke));
        out.push_back(color && std::isfinite(width) && width > 0.0
                          ? fmt::format("border: {}pt solid {};", number(width), *color)
                          : std::string("border: none;"));
    }
    if (look.inset && std::isfinite(*look.inset))
        out.push_back(fmt::format("padding: {}pt;", number(std::max(*look.inset, 0.0))));
    if (look.vertical == VerticalAlign::Center) out.push_back("vertical-align: middle;");
    if (look.vertical == VerticalAlign::Bottom) out.push_back("vertical-align: bottom;");
    std::string joined;
    for (const std::string& declaration : out) joined += (joined.empty() ? "" : " ") + declaration;
    return joined;
}

struct CellHtml {
    std::string content;
    std::string align;  // of the cell element, for a cell that is one paragraph's text
};

// A cell of one paragraph without a list is that paragraph's text, as most cells are; more paragraphs,
// or a list, keep their breaks and items as the cell prints them. Its notes and list numbers count from
// 1, apart from the story's, as printed.
CellHtml cell_html(BookState& book, const Cell& cell) {
    const auto list_of = [&](const Para& para) { return resolve_style(book.document.styles, para).list; };
    const bool as_text =
        cell.paragraphs.empty() || (cell.paragraphs.size() == 1 && !list_of(cell.paragraphs[0]));
    const std::uint32_t story_footnote = std::exchange(book.inline_state.footnote, 0);
    const auto story_counters = std::exchange(book.counters, {});
    EpubLists lists{book.styles};
    CellHtml out;
    std::string& content = out.content;
    for (const Para& para : cell.paragraphs) {
        const ResolvedParagraph resolved = resolve_style(book.document.styles, para);
        const std::string inline_html =
            epub_runs_html(book.document, para.runs, resolved.format.character, book.inline_state);
        if (as_text) {
            content += inline_html;
            out.align = cell_align(resolved);
        } else if (resolved.list) {
            lists.start_item(content, item_of(book, *resolved.list, {}));
            content += inline_html;
        } else {
            lists.close(content);
            content += "<p" + style_attribute(cell_align(resolved)) + ">" + inline_html + "</p>";
        }
    }
    lists.close(content);
    book.inline_state.footnote = story_footnote;
    book.counters = story_counters;
    content = trim_trailing_space(std::move(content));
    return out;
}

// The ends and starts of row groups before row `r`.
std::string row_group_change(const RowGroups& groups, std::uint64_t r) {
    std::string out;
    if (r == 0 && groups.head > 0) out += "<thead>\n";
    if (r == groups.head) out += groups.head > 0 ? "</thead>\n<tbody>\n" : "<tbody>\n";
    if (r == groups.body_end) out += "</tbody>\n<tfoot>\n";
    return out;
}

// The end of the last row group of a table of `rows` rows.
std::string_view row_group_end(const RowGroups& groups, std::uint64_t rows) {
    if (groups.body_end < rows) return "</tfoot>\n";
    return groups.head < rows ? "</tbody>\n" : "</thead>\n";
}

void write_table(BookState& book, const Table& table) {
    std::string& out = book.content.body;
    book.lists.close(out);
    out += std::exchange(book.inline_state.page_marks, {});
    out += "<table>\n";
    const std::vector<RowPlaces> places = table_places(table);
    const std::optional<RowGroups> groups = row_groups(table);
    for (std::uint64_t r = 0; r < places.size(); ++r) {
        if (groups) out += row_group_change(*groups, r);
        out += "<tr>";
        const char* tag = r < table.header_rows ? "th" : "td";
        for (const Cell* place : places[r]) {
            if (place == nullptr) {
                out += fmt::format("<{0}></{0}>", tag);
                continue;
            }
            const Cell& cell = *place;
            // Spans of 0 are not valid markup; such a cell spans one position.
            std::string spans;
            if (cell.column_span > 0) spans += fmt::format(" colspan=\"{}\"", cell.column_span);
            if (cell.row_span > 0) spans += fmt::format(" rowspan=\"{}\"", cell.row_span);
            const CellHtml html = cell_html(book, cell);
            const std::string shown = cell_look_declarations(book.document, table, cell);
            const std::string look =
                html.align.empty() || shown.empty() ? html.align + shown : html.align + " " + shown;
            out += fmt::format("<{0}{1}{2}>{3}</{0}>", tag, spans, style_attribute(look), html.content);
        }
        out += "</tr>\n";
    }
    if (groups) out += row_group_end(*groups, places.size());
    out += "</table>\n";
    out += std::exchange(book.inline_state.asides, {});
}

// Where a link leads in the book, as an attribute writes it: an address with a scheme, or the mark of a
// page whose target the book holds; none for any other.
std::optional<std::string> book_href(const Link* link, const EpubInlineState& state) {
    if (const auto address = epub_link_address(link)) return escape_epub_attr(*address);
    const auto* page = link ? std::get_if<PageLink>(link) : nullptr;
    if (!page || !state.pages || !state.pages->contains(page->index)) return std::nullopt;
    return "#" + epub_page_id(page->index);
}

void write_picture(BookState& book, const Unit& unit) {
    // The document holds no description of a picture; its file name would be read out in its place.
    const auto file = add_book_picture(book.document, book.content.pictures, unit.id);
    if (!file) return;
    std::string image = fmt::format("<img src=\"{}\" alt=\"\"/>", *file);
    if (const auto href =
            book_href(unit.item && unit.item->link ? &*unit.item->link : nullptr, book.inline_state))
        image = fmt::format("<a href=\"{}\">{}</a>", *href, image);
    std::string id;
    if (const auto marked = book.target_marks.pictures.find(unit.item);
        marked != book.target_marks.pictures.end())
        id = fmt::format(" id=\"{}\"", marked->second);
    book.content.body += "<figure" + id + ">" + image + "</figure>\n";
}

std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

// What a cross-reference shows in the book: its pattern with the target's text. A book has no pages, so
// the page part is left out, as page numbers are.
std::string cross_ref_text(const CrossRef& ref, const EpubInlineState& state) {
    const auto found = state.targets.find(compose::cross_ref_key(ref.target));
    if (found == state.targets.end()) return first_characters(ref.missing, kCrossRefCharacters);
    const std::string_view pattern = ref.template_;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 6, "{page}") == 0) {
            i += 6;
        } else if (pattern.compare(i, 6, "{text}") == 0) {
            out += found->second;
            i += 6;
        } else {
            out += pattern[i++];
        }
    }
    return first_characters(out, kCrossRefCharacters);
}

// The id of the anchor or heading a cross-reference leads to, when the book holds it.
const std::string* cross_ref_target_id(const Run& run, const EpubInlineState& state) {
    const auto* ref = run.special ? std::get_if<CrossRef>(&*run.special) : nullptr;
    if (!ref) return nullptr;
    const auto found = state.target_ids.find(compose::cross_ref_key(ref->target));
    return found == state.target_ids.end() ? nullptr : &found->second;
}

// A link at the footnote's place; the note itself waits for the end of the paragraph.
std::string footnote_html(const Footnote& footnote, EpubInlineState& state) {
    if (state.footnote < std::numeric_limits<std::uint32_t>::max()) ++state.footnote;
    const std::size_t id = ++state.notes;
    state.asides += fmt::format(
        "<aside epub:type=\"footnote\" id=\"note-{0}\"><p><a href=\"#noteref-{0}\">{1}</a> {2}</p></aside>\n",
        id, state.footnote, escape_epub_text(footnote.text));
    return fmt::format("<sup><a epub:type=\"noteref\" href=\"#note-{0}\" id=\"noteref-{0}\">{1}</a></sup>",
                       id, state.footnote);
}

bool holds_cross_ref(const Para& para) {
    return std::any_of(para.runs.begin(), para.runs.end(), [](const Run& run) {
        return run.special && std::holds_alternative<CrossRef>(*run.special);
    });
}

bool story_holds_cross_ref(const Story& story) {
    return std::any_of(story.blocks.begin(), story.blocks.end(), [](const Block& block) {
        if (const auto* para = std::get_if<Para>(&block)) return holds_cross_ref(*para);
        const auto& cells = std::get<Table>(block).cells;
        return std::any_of(cells.begin(), cells.end(), [](const Cell& cell) {
            return std::any_of(cell.paragraphs.begin(), cell.paragraphs.end(), holds_cross_ref);
        });
    });
}

// The targets of cross-references as the book places them, with their ids there: each anchor and each
// heading of the stories it holds, the first of a key winning. A book without cross-references needs none.
void find_cross_ref_targets(const Document& document, const std::vector<Unit>& units,
                            EpubInlineState& state) {
    const bool needed = std::any_of(units.begin(), units.end(), [&](const Unit& unit) {
        const Story* story = unit.picture ? nullptr : find_story(document, unit.id);
        return story && story_holds_cross_ref(*story);
    });
    if (!needed) return;
    std::size_t headings = 0;  // counted as the book numbers its headings' ids
    for (const Unit& unit : units) {
        const Story* story = unit.picture ? nullptr : find_story(document, unit.id);
        if (!story) continue;
        for (const Block& block : story->blocks) {
            const auto* para = std::get_if<Para>(&block);
            if (!para) continue;
            const std::string text = compose::heading_text(*para);
            for (const Run& run : para->runs) {
                if (!run.special) continue;
                if (const auto* anchor = std::get_if<Anchor>(&*run.special)) {
                    const std::string key = compose::cross_ref_key(*anchor);
                    state.targets.try_emplace(key, text);
                    state.target_ids.try_emplace(key, epub_anchor_id(anchor->name));
                }
            }
            const ResolvedParagraph resolved = resolve_style(document.styles, *para);
            const bool heading = resolved.has_toc_level && resolved.toc_level > 0;
            if (heading) ++headings;
            if (text.empty() || !resolved.has_toc_level) continue;
            const std::string key = compose::cross_ref_key(HeadingTarget{text});
            state.targets.try_emplace(key, text);
            if (heading) state.target_ids.try_emplace(key, fmt::format("h{}", headings));
        }
    }
}

}  // namespace

std::string epub_class_name(const std::optional<std::string>& style) {
    const std::string_view id = style ? std::string_view(*style) : std::string_view("basic");
    std::string mapped;
    for (char c : id) {
        if (c >= 'A' && c <= 'Z') {
            mapped += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            mapped += c;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            mapped += '-';  // one dash per character, not per byte
        }
    }
    const std::size_t start = mapped.find_first_not_of('-');
    if (start == std::string::npos) return "p-";
    const std::size_t end = mapped.find_last_not_of('-');
    return "p-" + mapped.substr(start, end - start + 1);
}

// A reader folds spaces in a row, and drops them at a line's start: each that would go is a no-break
// space, so that a code line keeps its indent.
std::string kept_spaces(std::string_view text, bool& after_space) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t cp = base::utf8::next(text, pos);
        if (cp == ' ' && after_space) {
            out += "\u00a0";
            continue;
        }
        out.append(text, at, pos - at);
        after_space = cp == ' ' || cp == '\n' || cp == 0x2028;
    }
    return out;
}

// The pictures of an object in the text, linked where the object leads, else where its run does: to an
// address, or to what a page shows first.
void anchored_html(const Document& document, const Run& run, const Item& item, EpubInlineState& state,
                   std::string& out) {
    std::string html;
    anchored_pictures_html(document, item, *state.pictures, html);
    auto href = book_href(item.link ? &*item.link : nullptr, state);
    if (!href) href = book_href(run.link ? &*run.link : nullptr, state);
    if (href && !html.empty()) html = fmt::format("<a href=\"{}\">{}</a>", *href, html);
    out += html;
}

// A tab stays a tab in a span that keeps it, where a reader shows a gap to its next tab stop: as a space a
// tab-indented line lost its indent.
std::string run_text_html(std::string_view text, bool& after_space, EpubInlineState& state) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t tab = text.find('\t', start);
        out += escape_epub_text(kept_spaces(text.substr(start, tab - start), after_space));
        if (tab == std::string_view::npos) return out;
        out += "<span class=\"tab\">\t</span>";
        state.run_classes.try_emplace("tab", "white-space: pre;");
        after_space = false;
        start = tab + 1;
    }
}

std::string epub_variable_text(const Document& document, const RunSpecial& special,
                               const compose::CompositionJob& job) {
    if (!std::holds_alternative<VariableRef>(special) || compose::shows_its_own_page(document, special))
        return {};
    return compose::special_text(document, job, special, 0, {});
}

compose::CompositionJob epub_today_job() {
    return {{}, compose::today_utc()};
}

std::string epub_runs_html(const Document& document, const std::vector<Run>& runs,
                           const TextFormat& paragraph_format, EpubInlineState& state) {
    std::string out = std::exchange(state.page_marks, {});
    bool after_space = true;
    for (const Run& run : runs) {
        std::string_view text = run.text;
        std::string shown;
        if (run.special) {
            if (const auto* footnote = std::get_if<Footnote>(&*run.special)) {
                out += footnote_html(*footnote, state);
                continue;
            }
            if (const auto* object = std::get_if<AnchoredObject>(&*run.special)) {
                if (state.pictures) anchored_html(document, run, *object->item, state, out);
                continue;
            }
            if (const auto* anchor = std::get_if<Anchor>(&*run.special)) {
                if (state.anchors.insert(anchor->name).second)
                    out += fmt::format("<span id=\"{}\"></span>", epub_anchor_id(anchor->name));
                continue;
            }
            if (const auto* ref = std::get_if<CrossRef>(&*run.special)) {
                shown = cross_ref_text(*ref, state);
            } else if (std::holds_alternative<VariableRef>(*run.special)) {
                shown = epub_variable_text(document, *run.special, state.job);
            }
            if (shown.empty()) continue;
            text = shown;
        }
        const TextFormat format = resolve_char_format(document.styles.sheet.character_styles,
                                                      paragraph_format, run.style, run.props);
        std::string html = run_text_html(text, after_space, state);
        if (format.font.weight >= 600 && paragraph_format.font.weight < 600) html = "<b>" + html + "</b>";
        if (format.font.italic && !paragraph_format.font.italic) html = "<i>" + html + "</i>";
        if (format.underline) html = "<u>" + html + "</u>";
        if (format.strikethrough && !paragraph_format.strikethrough) html = "<s>" + html + "</s>";
        if (format.position != paragraph_format.position) {
            if (format.position == Position::Superscript) html = "<sup>" + html + "</sup>";
            if (format.position == Position::Subscript) html = "<sub>" + html + "</sub>";
        }
        const double scale =
            static_cast<double>(format.size) / std::max(static_cast<double>(paragraph_format.size), 1.0);
        if (std::isfinite(scale) && scale > 0.0 && scale < 1000.0 && std::lround(scale * 100.0) != 100) {
            const long size = std::lround(scale * 100.0);
            const std::string cls = fmt::format("s-{}", size);
            html = fmt::format("<span class=\"{}\">{}</span>", cls, html);
            state.run_classes.try_emplace(cls, fmt::format("font-size: {}em;", number(size / 100.0)));
        }
        if (format.font.family != paragraph_format.font.family) {
            const auto [cls, declaration] = family_class(format.font.family);
            html = fmt::format("<span class=\"{}\">{}</span>", cls, html);
            state.run_classes.try_emplace(cls, declaration);
        }
        if (format.caps != paragraph_format.caps) {
            const auto [cls, declaration] = caps_class(format.caps);
            html = fmt::format("<span class=\"{}\">{}</span>", cls, html);
            state.run_classes.try_emplace(cls, declaration);
        }
        if (scene::run_color(document, format.paint) != scene::run_color(document, paragraph_format.paint)) {
            const std::string color = css_color(document, format.paint);
            const std::string cls = "c-" + color.substr(1);
            html = fmt::format("<span class=\"{}\">{}</span>", cls, html);
            state.run_classes.try_emplace(cls, fmt::format("color: {};", color));
        }
        for (const BookClass& cls : run_format_classes(format, paragraph_format)) {
            html = fmt::format("<span class=\"{}\">{}</span>", cls.name, html);
            state.run_classes.try_emplace(cls.name, cls.declarations);
        }
        if (format.language && format.language != paragraph_format.language) {
            const std::string around = paragraph_format.language.value_or(state.language);
            if (const std::string language = epub_language_attributes(format.language, around);
                !language.empty())
                html = fmt::format("<span{}>{}</span>", language, html);
        }
        const std::string* target = cross_ref_target_id(run, state);
        if (const auto href = book_href(run.link ? &*run.link : nullptr, state)) {
            html = fmt::format("<a href=\"{}\">{}</a>", *href, html);
        } else if (target) {
            html = fmt::format("<a href=\"#{}\">{}</a>", *target, html);
        } else if (const auto framed = book_href(run.link ? nullptr : state.frame_link, state)) {
            html = fmt::format("<a href=\"{}\">{}</a>", *framed, html);
        }
        out += html;
    }
    return out;
}

void collect_visible_items(const Document& document, const std::vector<Item>& items,
                           std::vector<const Item*>& list) {
    for (const Item& item : items) {
        if (scene::item_left_out(document, item, true)) continue;
        list.push_back(&item);
        if (const auto* group = as_group(item)) collect_visible_items(document, group->items, list);
    }
}

void sort_items_by_top(std::vector<const Item*>& list) {
    auto top = [](const Item* item) {
        const double y = item->transform.apply(item->bounds).y0;
        return std::isnan(y) ? std::numeric_limits<double>::infinity() : y;
    };
    std::stable_sort(list.begin(), list.end(), [&](const Item* a, const Item* b) {
        const double ta = top(a);
        const double tb = top(b);
        const bool na = std::isnan(a->transform.apply(a->bounds).y0);
        const bool nb = std::isnan(b->transform.apply(b->bounds).y0);
        if (na != nb) return nb;
        return !na && ta < tb;
    });
}

EpubContent build_epub_content(const Document& document, const PageTargets& pages,
                               const compose::CompositionJob& job) {
    BookState book(document);
    book.inline_state.job = job;
    std::vector<Unit> units;
    std::unordered_set<Id> seen;
    for (const Page& page : document.pages) {
        std::vector<const Item*> list;
        collect_visible_items(document, *page.items, list);
        sort_items_by_top(list);
        for (const Item* item : list) {
            if (const auto* image = as_image_frame(*item); image && image->asset)
                units.push_back({true, *image->asset, item});
            if (const auto* text = as_text_frame(*item); text && seen.insert(text->story).second) {
                units.push_back({false, text->story});
            }
        }
    }
    find_cross_ref_targets(document, units, book.inline_state);
    const auto frame_links = story_frame_links(document);
    book.inline_state.pages = &pages;
    book.target_marks = page_target_marks(pages);
    book.inline_state.language = document.info.language;
    for (const Unit& unit : units) {
        if (unit.picture) {
            write_picture(book, unit);
            continue;
        }
        const Story* story = find_story(document, unit.id);
        if (!story) continue;
        book.counters.fill(0);
        book.inline_state.footnote = 0;
        const auto framed = frame_links.find(story->id);
        book.inline_state.frame_link = framed == frame_links.end() ? nullptr : &framed->second;
        book.content.body += "<section>\n";
        for (std::size_t b = 0; b < story->blocks.size(); ++b) {
            const Block& block = story->blocks[b];
            const auto marked = book.target_marks.blocks.find({story->id, b});
            book.inline_state.page_marks = marked == book.target_marks.blocks.end() ? "" : marked->second;
            if (const auto* para = std::get_if<Para>(&block)) {
                write_paragraph(book, *para);
            } else {
                write_table(book, std::get<Table>(block));
            }
        }
        book.lists.close(book.content.body);
        book.content.body += "</section>\n";
    }
    // A heading without text keeps its anchor number but gets no navigation entry.
    std::erase_if(book.content.headings, [](const HeadingEntry& entry) { return entry.text.empty(); });
    book.styles.merge(book.inline_state.run_classes);
    book.content.style_sheet = std::string(kStyleHead);
    for (const auto& [cls, decl] : book.styles)
        book.content.style_sheet +=
            fmt::format("{}{} {{ {} }}\n", cls.starts_with('@') ? "" : ".", cls, decl);
    return std::move(book.content);
}

EpubContent build_epub_content(const Document& document) {
    return build_epub_content(document, page_targets(document), epub_today_job());
}

}  // namespace layout::epub
