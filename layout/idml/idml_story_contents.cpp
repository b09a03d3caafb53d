#include "layout/idml/idml_story_contents.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <type_traits>

#include "base/utf8.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/cell_look.hpp"
#include "layout/model/color.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/swatch_label.hpp"
#include "layout/model/text_format.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

bool is_line_break(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// The characters as a file can hold them: every line break, a carriage return with its line feed counting
// once, as U+2028; the control characters and noncharacters XML cannot carry left out.
std::string file_characters(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::utf8::next(text, pos);
        if (c == '\r' && pos < text.size() && text[pos] == '\n') continue;
        if (is_line_break(c)) {
            out += "\xE2\x80\xA8";
        } else if (c == '\t' || !(c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF)) {
            base::utf8::append(out, c);
        }
    }
    return out;
}

std::string_view align_name(AlignKind kind) {
    switch (kind) {
        case AlignKind::Left:
            return "left";
        case AlignKind::Center:
            return "center";
        case AlignKind::Right:
            return "right";
        case AlignKind::Justify:
            break;
    }
    return "justify";
}

std::string paragraph_format(const ParaStyle& p) {
    const auto n = idml_number;
    std::string out(align_name(p.align.kind));
    if (p.align.kind == AlignKind::Justify) out += fmt::format(" last {}", align_name(p.align.last_line));
    out += fmt::format(", indents {} {} {}, space {} {}, leading {} {}", n(p.indent_left), n(p.indent_right),
                       n(p.indent_first), n(p.space_before), n(p.space_after),
                       p.leading.kind == LeadingKind::Auto ? "auto" : "fixed", n(p.leading.value));
    const Hyphenation& h = p.hyphenation;
    if (h.enabled) {
        out += fmt::format(
            ", hyphenated from {} letters, {} before and {} after, {} lines running{}, at a cost of {}",
            h.min_word, h.min_before, h.min_after, h.max_consecutive, h.capitalized ? ", capitals too" : "",
            n(h.penalty));
    }
    if (p.drop_cap && p.drop_cap->lines > 0)
        out += fmt::format(", drop cap {} by {}", p.drop_cap->lines, p.drop_cap->chars);
    if (p.keep.with_next > 0) out += fmt::format(", kept with {} lines of the next", p.keep.with_next);
    if (p.keep.together) out += ", lines kept together";
    out += fmt::format(", {} first and {} last lines kept", p.keep.orphans, p.keep.widows);
    if (p.grid) out += ", on the grid";
    const Spacing& s = p.spacing;
    out += fmt::format(", words {} {} {}", n(s.word_min), n(s.word_desired), n(s.word_max));
    if (s.letter_min != 0.0f || s.letter_max != 0.0f)
        out += fmt::format(", letters {} to {}", n(s.letter_min), n(s.letter_max));
    out += fmt::format(", tabs every {}", n(p.default_tab));
    if (p.composer == Composer::SingleLine) out += ", a line at a time";
    if (p.direction == Direction::RightToLeft) out += ", right to left";
    if (p.direction == Direction::LeftToRight) out += ", left to right";
    return out;
}

std::string_view start_name(ParaStart start) {
    switch (start) {
        case ParaStart::Anywhere:
            return "";
        case ParaStart::NextColumn:
            return ", in a column of its own";
        case ParaStart::NextFrame:
            return ", in a frame of its own";
        case ParaStart::NextPage:
            break;
    }
    return ", on a page of its own";
}

std::string list_name(const std::optional<List>& list) {
    if (!list) return "none";
    std::string out;
    if (const auto* bullet = std::get_if<Bullet>(&list->kind)) {
        out = "bullet ";
        base::utf8::append(out, bullet->character);
    } else {
        const auto& numbered = std::get<Numbered>(list->kind);
        static constexpr std::string_view kStyles[] = {"1", "I", "i", "A", "a"};
        out = fmt::format("numbered {}{}", kStyles[static_cast<std::size_t>(numbered.style) % 5],
                          numbered.suffix);
        out += numbered.start ? fmt::format(" from {}", *numbered.start) : std::string(" continued");
    }
    return out + fmt::format(" level {} step {}", list->level + 1, idml_number(list->indent));
}

// A swatch by its name and its values as lists show them: a file names swatches, not our ids. Black and
// Paper are the file's own, whatever values the book gives them.
std::string swatch_name(const Swatch& swatch) {
    if (swatch.name == "Black" || swatch.name == "Paper") return swatch.name;
    Swatch unnamed = swatch;
    unnamed.name.clear();
    const std::string values = swatch_label(unnamed);
    return swatch.name.empty() ? values : swatch.name + " " + values;
}

// The default black as "Black".
std::string paint_name(const Document& document, std::uint32_t paint) {
    if (paint == 0) return "Black";
    const Swatch* swatch = find_swatch_by_id(document.swatches, paint - 1);
    return swatch ? swatch_name(*swatch) : "Black";
}

std::string_view vertical_name(VerticalAlign vertical) {
    switch (vertical) {
        case VerticalAlign::Top:
            return "";
        case VerticalAlign::Center:
            return ", centred";
        case VerticalAlign::Bottom:
            return ", at the bottom";
        case VerticalAlign::Justify:
            break;
    }
    return ", spread out";
}

std::string_view caps_name(Caps caps) {
    switch (caps) {
        case Caps::Normal:
            return "";
        case Caps::AllCaps:
            return " all caps";
        case Caps::SmallCaps:
            return " small caps";
        case Caps::AllSmallCaps:
            break;
    }
    return " all small caps";
}

std::string character_format(const Document& document, const TextFormat& f) {
    const auto n = idml_number;
    std::string out =
        fmt::format("{} {}{} {}pt", f.font.family, f.font.weight, f.font.italic ? " italic" : "", n(f.size));
    if (f.font.width != 100) out += fmt::format(" at width {}", f.font.width);
    if (f.tracking != 0.0f) out += fmt::format(" tracking {}", n(f.tracking));
    if (f.baseline_shift != 0.0f) out += fmt::format(" shift {}", n(f.baseline_shift));
    if (f.position == Position::Superscript) out += " superscript";
    if (f.position == Position::Subscript) out += " subscript";
    out += caps_name(f.caps);
    if (f.language) out += " in language " + *f.language;
    if (f.kerning == Kerning::Optical) out += " kerned optically";
    if (f.kerning == Kerning::None) out += " unkerned";
    if (!f.ligatures) out += " without ligatures";
    // By tag: the order of a list does not change how it sets the text, and a file gives its own.
    std::vector<Feature> features = f.features;
    std::stable_sort(features.begin(), features.end(),
                     [](const Feature& a, const Feature& b) { return a.tag < b.tag; });
    for (const Feature& feature : features)
        out += fmt::format(" {}={}", std::string(feature.tag.begin(), feature.tag.end()), feature.value);
    for (const Variation& variation : f.variations)
        out += fmt::format(" {} at {}", std::string(variation.axis.begin(), variation.axis.end()),
                           n(variation.value));
    if (f.h_scale != 1.0f || f.v_scale != 1.0f)
        out += fmt::format(" scaled {} by {}", n(f.h_scale), n(f.v_scale));
    if (f.no_break) out += " unbroken";
    if (f.underline) out += " underlined";
    if (f.strikethrough) out += " struck";
    return out + " in " + paint_name(document, f.paint);
}

std::string link_name(const Run& run) {
    return run.link ? layout::idml::link_name(*run.link) : std::string();
}

std::string_view page_number_name(PageNumberKind kind) {
    switch (kind) {
        case PageNumberKind::Current:
            return "<page number>";
        case PageNumberKind::Next:
            return "<next page number>";
        case PageNumberKind::Previous:
            return "<previous page number>";
        case PageNumberKind::Count:
            break;
    }
    return "<page count>";
}

// The characters of a run as the file holds them, an inline object by a mark that names it.
std::string run_characters(const Run& run) {
    if (!run.special) return file_characters(run.text);
    return std::visit(
        [](const auto& special) -> std::string {
            using Special = std::decay_t<decltype(special)>;
            if constexpr (std::is_same_v<Special, PageNumber>) {
                return std::string(page_number_name(special.kind));
            } else if constexpr (std::is_same_v<Special, SectionMarker>) {
                return "<section>";
            } else if constexpr (std::is_same_v<Special, Footnote>) {
                return "<footnote " + std::string(trim_space(file_characters(special.text))) + ">";
            } else if constexpr (std::is_same_v<Special, VariableRef>) {
                return "<variable " + special.name + ">";
            } else if constexpr (std::is_same_v<Special, Anchor>) {
                return "<anchor " + special.name + ">";
            } else if constexpr (std::is_same_v<Special, CrossRef>) {
                return "<cross-reference>";
            } else if constexpr (std::is_same_v<Special, IndexTerm>) {
                return "<index term " + special.term + ">";
            } else {
                return "<object>";
            }
        },
        *run.special);
}

ParagraphContent paragraph_content(const Document& document, const ShownWords& shown, const Para& para,
                                   std::string where) {
    const ResolvedParagraph resolved = resolve_style(document.styles, para);
    ParagraphContent out;
    out.where = std::move(where);
    out.format = paragraph_format(resolved.format.paragraph);
    out.format += start_name(para.start);
    out.list = list_name(resolved.list);
    for (const Run& run : para.runs) {
        const auto words = shown.find(&run);
        std::string text = words == shown.end() ? run_characters(run) : file_characters(words->second);
        if (words != shown.end() && out.shown_mark.empty()) {
            const std::string mark = run_characters(run);
            out.shown_mark = mark.substr(1, mark.size() - 2);
            out.shown_words = text;
        }
        if (text.empty()) continue;
        SpanContent span{
            character_format(document, resolve_char_format(document.styles.sheet.character_styles,
                                                           resolved.format.character, run.style, *run.props)),
            link_name(run), std::move(text)};
        out.text += span.text;
        if (!out.spans.empty() && out.spans.back().format == span.format &&
            out.spans.back().link == span.link) {
            out.spans.back().text += span.text;
        } else {
            out.spans.push_back(std::move(span));
        }
    }
    return out;
}

}  // namespace

std::string paint_words(const Document& document, const Paint& paint) {
    if (std::holds_alternative<NoPaint>(paint)) return {};
    if (std::holds_alternative<Gradient>(paint)) return "a gradient";
    const Solid& solid = std::get<Solid>(paint);
    const Swatch* swatch = nullptr;
    Swatch own;
    if (const auto* ref = std::get_if<SwatchRef>(&solid.color)) {
        swatch = find_swatch_by_id(document.swatches, ref->id);
    } else {
        own.color = std::get<Color>(solid.color);
        swatch = &own;
    }
    return fmt::format("{} at {}", swatch ? swatch_name(*swatch) : "Black", idml_number(solid.tint));
}

std::string cell_look_words(const Document& document, const CellProps& look) {
    const compose::ResolvedCellProps unset;
    std::string out;
    if (const std::string fill = paint_words(document, look.fill.value_or(NoPaint{})); !fill.empty())
        out += " filled with " + fill;
    const double stroke_width = look.stroke_width.value_or(unset.stroke_width);
    const std::string stroke = paint_words(document, look.stroke.value_or(unset.stroke));
    if (stroke_width != unset.stroke_width || stroke != paint_words(document, unset.stroke))
        out += stroke.empty() || stroke_width <= 0.0
                   ? std::string(", unstroked")
                   : fmt::format(", stroked {} with {}", idml_number(stroke_width), stroke);
    if (const double inset = look.inset.value_or(unset.inset); inset != unset.inset)
        out += fmt::format(", inset {}", idml_number(inset));
    return out + std::string(vertical_name(look.vertical.value_or(VerticalAlign::Top)));
}

std::string link_name(const Link& link) {
    if (const auto* url = std::get_if<UrlLink>(&link)) return url->url;
    return fmt::format("page {}", std::get<PageLink>(link).index + 1);
}

std::vector<ParagraphContent> story_contents(const Document& document, const Story& story,
                                             const ShownWords& shown) {
    std::vector<ParagraphContent> out;
    std::size_t paragraphs = 0;
    std::size_t tables = 0;
    for (const Block& block : story.blocks) {
        if (const auto* para = std::get_if<Para>(&block)) {
            out.push_back(
                paragraph_content(document, shown, *para, fmt::format("paragraph {}", ++paragraphs)));
            continue;
        }
        ++tables;
        const Table& table = std::get<Table>(block);
        for (const Cell& cell : table.cells) {
            for (std::size_t p = 0; p < cell.paragraphs.size(); ++p) {
                const std::string spans =
                    cell.row_span > 1 || cell.column_span > 1
                        ? fmt::format(" spanning {} by {}", cell.column_span, cell.row_span)
                        : std::string();
                out.push_back(paragraph_content(
                    document, shown, cell.paragraphs[p],
                    fmt::format("paragraph {} of cell {}:{}{}{} of table {}", p + 1, cell.column, cell.row,
                                spans, cell_look_words(document, cell_look(document.styles, table, cell)),
                                tables)));
            }
        }
    }
    return out;
}

}  // namespace layout::idml
