#include "layout/idml/idml_story_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "layout/idml/idml_cell_props.hpp"
#include "layout/idml/idml_decor.hpp"
#include "layout/idml/idml_features.hpp"
#include "layout/idml/idml_item_writer.hpp"
#include "layout/idml/idml_language.hpp"
#include "layout/idml/idml_list_indents.hpp"
#include "layout/idml/idml_lists.hpp"
#include "layout/idml/idml_table_style_writer.hpp"
#include "layout/idml/idml_tabs.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/model/cell_look.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/style_resolve.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::string_view kNoParagraphStyle = "ParagraphStyle/$ID/[No paragraph style]";
constexpr std::string_view kNoCharacterStyle = "CharacterStyle/$ID/[No character style]";

const char* justification(const Align& align) {
    switch (align.kind) {
        case AlignKind::Left:
            return "LeftAlign";
        case AlignKind::Center:
            return "CenterAlign";
        case AlignKind::Right:
            return "RightAlign";
        case AlignKind::Justify:
            break;
    }
    switch (align.last_line) {
        case AlignKind::Left:
            return "LeftJustified";
        case AlignKind::Center:
            return "CenterJustified";
        case AlignKind::Right:
            return "RightJustified";
        case AlignKind::Justify:
            break;
    }
    return "FullyJustified";
}

// The words of a width as the reader finds them; a width between two of them goes out as the nearer.
std::string_view width_word(std::uint16_t width) {
    static constexpr std::array<std::pair<std::uint16_t, std::string_view>, 9> kWidths{{
        {50, "Ultra Condensed"},
        {62, "Extra Condensed"},
        {75, "Condensed"},
        {87, "Semi Condensed"},
        {100, ""},
        {112, "Semi Expanded"},
        {125, "Expanded"},
        {150, "Extra Expanded"},
        {200, "Ultra Expanded"},
    }};
    const auto distance = [width](const auto& entry) { return std::abs(int(entry.first) - int(width)); };
    return std::ranges::min(kWidths, {}, distance).second;
}

std::string font_style(const FontRequest& font) {
    const bool regular = font.weight > 300 && font.weight < 500;
    std::string word = font.weight >= 900   ? "Black"
                       : font.weight >= 800 ? "ExtraBold"
                       : font.weight >= 700 ? "Bold"
                       : font.weight >= 600 ? "Semibold"
                       : font.weight >= 500 ? "Medium"
                       : font.weight <= 100 ? "Thin"
                       : font.weight <= 200 ? "ExtraLight"
                       : font.weight <= 300 ? "Light"
                                            : "Regular";
    // "Regular" only where nothing else is said: "Condensed Italic", not "Regular Condensed Italic".
    if (const std::string_view width = width_word(font.width); !width.empty())
        word = regular ? std::string(width) : fmt::format("{} {}", word, width);
    else if (regular && font.italic)
        word.clear();
    if (!font.italic) return word;
    return word.empty() ? std::string("Italic") : word + " Italic";
}

void write_table(IdmlColorTable& table, IdmlHyperlinks& links, const ShownWords& shown, std::string& out,
                 const Table& t, const std::string& self, bool last) {
    out += fmt::format(
        "<ParagraphStyleRange AppliedParagraphStyle=\"{}\"><CharacterStyleRange "
        "AppliedCharacterStyle=\"{}\">",
        kNoParagraphStyle, kNoCharacterStyle);
    const std::uint64_t rows = t.rows.size();
    const std::uint64_t header = std::min<std::uint64_t>(t.header_rows, rows);
    const std::uint64_t footer = std::min<std::uint64_t>(t.footer_rows, rows);
    const bool overfull = t.header_rows > rows || t.footer_rows > rows - std::min(t.header_rows, rows);
    const std::uint64_t body = overfull ? 0 : rows - t.header_rows - t.footer_rows;
    out += fmt::format(
        "<Table Self=\"{}\"{} HeaderRowCount=\"{}\" FooterRowCount=\"{}\" BodyRowCount=\"{}\" "
        "ColumnCount=\"{}\">",
        self, idml_applied_table_style(table.document, t), header, footer, body, t.columns.size());
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        out += fmt::format("<Row Self=\"{}r{}\" Name=\"{}\" SingleRowHeight=\"{}\"/>", self, r, r,
                           idml_number(t.rows[r]));
    }
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        out += fmt::format("<Column Self=\"{}c{}\" Name=\"{}\" SingleColumnWidth=\"{}\"/>", self, c, c,
                           idml_number(t.columns[c]));
    }
    for (const Cell& cell : t.cells) {
        // How the cell shows where that is not what reading gives it, the look its table's style gives its
        // region. Cell styles are not written.
        const std::string look = idml_cell_attributes(table, cell_look(table.document.styles, t, cell),
                                                      idml_styled_cell_look(table.document, t, cell));
        out +=
            fmt::format("<Cell Self=\"{0}x{1}_{2}\" Name=\"{1}:{2}\" RowSpan=\"{3}\" ColumnSpan=\"{4}\"{5}>",
                        self, cell.column, cell.row, std::max<std::uint64_t>(cell.row_span, 1),
                        std::max<std::uint64_t>(cell.column_span, 1), look);
        std::vector<const Para*> paragraphs;
        for (const Para& para : cell.paragraphs) paragraphs.push_back(&para);
        write_idml_paragraphs(table, links, shown, out, paragraphs, false);
        out += "</Cell>";
    }
    out += "</Table>";
    if (!last) out += "<Br/>";
    out += "</CharacterStyleRange></ParagraphStyleRange>\n";
}

const ParaExtras* paragraph_extras_of(const Document& document, std::string_view id) {
    for (const ParaExtras& extras : document.styles.paragraph_extras) {
        if (extras.id == id) return &extras;
    }
    return nullptr;
}

}  // namespace

IdmlAttributes idml_paragraph_attributes(const ParaProps& props) {
    IdmlAttributes out;
    auto& [attributes, properties] = out;
    if (props.align) attributes += fmt::format(" Justification=\"{}\"", justification(*props.align));
    auto number = [&](const char* name, const std::optional<float>& value) {
        if (value) attributes += fmt::format(" {}=\"{}\"", name, idml_number(*value));
    };
    number("SpaceBefore", props.space_before);
    number("SpaceAfter", props.space_after);
    number("LeftIndent", props.indent_left);
    number("RightIndent", props.indent_right);
    number("FirstLineIndent", props.indent_first);
    if (const auto& h = props.hyphenation) {
        attributes += fmt::format(
            " Hyphenation=\"{}\" HyphenateWordsLongerThan=\"{}\" HyphenateAfterFirst=\"{}\" "
            "HyphenateBeforeLast=\"{}\" HyphenateLadderLimit=\"{}\" HyphenateCapitalizedWords=\"{}\"",
            h->enabled ? "true" : "false", h->min_word, h->min_before, h->min_after, h->max_consecutive,
            h->capitalized ? "true" : "false");
    }
    if (const auto& keep = props.keep) {
        // With the switch over the line counts on, as counts of one line keep nothing.
        attributes += fmt::format(
            " KeepWithNext=\"{}\" KeepLinesTogether=\"true\" KeepAllLinesTogether=\"{}\" "
            "KeepFirstLines=\"{}\" "
            "KeepLastLines=\"{}\"",
            keep->with_next, keep->together ? "true" : "false", keep->orphans, keep->widows);
    }
    if (props.grid)
        attributes += *props.grid ? " GridAlignment=\"AlignBaseline\"" : " GridAlignment=\"None\"";
    if (props.drop_cap) {
        const DropCap cap = props.drop_cap->value_or(DropCap{0, 0});
        attributes += fmt::format(" DropCapLines=\"{}\" DropCapCharacters=\"{}\"", cap.lines, cap.chars);
    }
    if (props.leading && props.leading->kind == LeadingKind::Auto)
        attributes += fmt::format(" AutoLeading=\"{}\"", idml_number(props.leading->value * 100.0));
    if (props.leading) {
        properties +=
            props.leading->kind == LeadingKind::Fixed
                ? fmt::format("<Leading type=\"unit\">{}</Leading>", idml_number(props.leading->value))
                : std::string("<Leading type=\"enumeration\">Auto</Leading>");
    }
    if (props.tabs) properties += idml_tab_list(*props.tabs);
    if (const auto& spacing = props.spacing) {
        attributes +=
            fmt::format(" MinimumWordSpacing=\"{}\" DesiredWordSpacing=\"{}\" MaximumWordSpacing=\"{}\"",
                        idml_number(spacing->word_min * 100.0), idml_number(spacing->word_desired * 100.0),
                        idml_number(spacing->word_max * 100.0));
    }
    if (props.composer)
        attributes +=
            *props.composer == Composer::SingleLine ? " Composer=\"HL Single\"" : " Composer=\"HL Composer\"";
    if (props.direction && *props.direction != Direction::Auto) {
        attributes += *props.direction == Direction::RightToLeft
                          ? " ParagraphDirection=\"RightToLeftDirection\""
                          : " ParagraphDirection=\"LeftToRightDirection\"";
    }
    return out;
}

IdmlAttributes idml_character_attributes(const Document& document, const CharProps& props) {
    IdmlAttributes out;
    auto& [attributes, properties] = out;
    if (props.size) attributes += fmt::format(" PointSize=\"{}\"", idml_number(*props.size));
    if (props.font) {
        attributes += fmt::format(" FontStyle=\"{}\"", escape_idml_text(font_style(*props.font)));
        properties += fmt::format("<AppliedFont type=\"string\">{}</AppliedFont>",
                                  escape_idml_text(props.font->family));
    }
    if (props.language) {
        attributes += fmt::format(" AppliedLanguage=\"{}\"",
                                  *props.language ? escape_idml_text(idml_language_name(**props.language))
                                                  : std::string("$ID/[No Language]"));
    }
    if (props.tracking) attributes += fmt::format(" Tracking=\"{}\"", idml_number(*props.tracking));
    if (props.baseline_shift)
        attributes += fmt::format(" BaselineShift=\"{}\"", idml_number(*props.baseline_shift));
    if (props.caps) {
        attributes += *props.caps == Caps::AllCaps        ? " Capitalization=\"AllCaps\""
                      : *props.caps == Caps::SmallCaps    ? " Capitalization=\"SmallCaps\""
                      : *props.caps == Caps::AllSmallCaps ? " Capitalization=\"CapToSmallCap\""
                                                          : " Capitalization=\"Normal\"";
    }
    if (props.position) {
        attributes += *props.position == Position::Superscript ? " Position=\"Superscript\""
                      : *props.position == Position::Subscript ? " Position=\"Subscript\""
                                                               : " Position=\"Normal\"";
    }
    if (props.kerning) {
        attributes += *props.kerning == Kerning::Metrics   ? " KerningMethod=\"$ID/Metrics\""
                      : *props.kerning == Kerning::Optical ? " KerningMethod=\"$ID/Optical\""
                                                           : " KerningMethod=\"None\"";
    }
    if (props.ligatures) attributes += fmt::format(" Ligatures=\"{}\"", *props.ligatures ? "true" : "false");
    if (props.features) attributes += idml_feature_attributes(*props.features);
    if (props.h_scale)
        attributes += fmt::format(" HorizontalScale=\"{}\"", idml_number(*props.h_scale * 100.0));
    if (props.v_scale)
        attributes += fmt::format(" VerticalScale=\"{}\"", idml_number(*props.v_scale * 100.0));
    if (props.no_break) attributes += fmt::format(" NoBreak=\"{}\"", *props.no_break ? "true" : "false");
    if (props.underline) attributes += fmt::format(" Underline=\"{}\"", *props.underline ? "true" : "false");
    if (props.strikethrough)
        attributes += fmt::format(" StrikeThru=\"{}\"", *props.strikethrough ? "true" : "false");
    if (props.paint) {
        attributes +=
            fmt::format(" FillColor=\"{}\"", *props.paint == 0 ? std::string("Color/Black")
                                                               : idml_swatch_ref(document, *props.paint - 1));
    }
    return out;
}

namespace {

// A note's lines as the note's paragraphs, each a break after the one before.
std::string note_contents(std::string_view text) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += escape_idml_text(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        out += "</Content><Br/><Content>";
        start = end + 1;
    }
}

// A list paragraph's indents as it shows them, which is how IDML places a list.
ParaProps written_props(const Document& document, const Para& para) {
    const ResolvedParagraph resolved = resolve_style(document.styles, para);
    if (!resolved.list) return *para.props;
    ParaProps props = *para.props;
    const ShownIndents shown = shown_list_indents(resolved.format.paragraph, *resolved.list);
    props.indent_left = shown.left;
    props.indent_first = shown.first;
    return props;
}

std::string_view start_paragraph(ParaStart start) {
    switch (start) {
        case ParaStart::Anywhere:
            return "";
        case ParaStart::NextColumn:
            return " StartParagraph=\"NextColumn\"";
        case ParaStart::NextFrame:
            return " StartParagraph=\"NextFrame\"";
        case ParaStart::NextPage:
            break;
    }
    return " StartParagraph=\"NextPage\"";
}

}  // namespace

void write_idml_paragraphs(IdmlColorTable& table, IdmlHyperlinks& links, const ShownWords& shown,
                           std::string& out, const std::vector<const Para*>& paragraphs, bool more_follows) {
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const Para& para = *paragraphs[i];
        const std::string style =
            para.style ? idml_style_ref("ParagraphStyle", *para.style) : std::string(kNoParagraphStyle);
        auto [attributes, properties] = idml_paragraph_attributes(written_props(table.document, para));
        attributes += idml_decor_attributes(table, para.decor.get());
        attributes += start_paragraph(para.start);
        if (para.list) {
            const auto [list_attributes, list_properties] = idml_list_attributes(*para.list);
            attributes += list_attributes;
            properties += list_properties;
        }
        out += fmt::format("<ParagraphStyleRange AppliedParagraphStyle=\"{}\"{}><Properties>{}</Properties>",
                           style, attributes, properties);
        // Neighbouring runs of one link share one text source.
        const Link* open_link = nullptr;
        auto close_link = [&] {
            if (open_link) out += "</HyperlinkTextSource>";
            open_link = nullptr;
        };
        for (const Run& run : para.runs) {
            std::string content;
            if (written_as_shown(run)) {
                // The file has no mark of its own for it: the words it shows, so another program shows them.
                const auto found = shown.find(&run);
                if (found == shown.end() || found->second.empty()) continue;
                content = fmt::format("<Content>{}</Content>", escape_idml_text(found->second));
            } else if (!run.special) {
                if (run.text.empty()) continue;
                content = fmt::format("<Content>{}</Content>", escape_idml_text(run.text));
            } else if (const auto* number = std::get_if<PageNumber>(&*run.special)) {
                if (number->kind != PageNumberKind::Current) continue;
                content = "<?ACE 18?>";
            } else if (std::holds_alternative<SectionMarker>(*run.special)) {
                content = "<?ACE 19?>";
            } else if (const auto* note = std::get_if<Footnote>(&*run.special)) {
                content = fmt::format(
                    "<Footnote><ParagraphStyleRange AppliedParagraphStyle=\"{}\"><CharacterStyleRange "
                    "AppliedCharacterStyle=\"{}\"><Content><?ACE 4?>{}</Content></CharacterStyleRange>"
                    "</ParagraphStyleRange></Footnote>",
                    kNoParagraphStyle, kNoCharacterStyle, note_contents(note->text));
            } else if (const auto* anchor = std::get_if<Anchor>(&*run.special)) {
                content =
                    fmt::format("<HyperlinkTextDestination Self=\"htd{}\" Name=\"{}\" Hidden=\"false\"/>",
                                links.text_destinations++, escape_idml_text(anchor->name));
            } else if (const auto* object = std::get_if<AnchoredObject>(&*run.special);
                       object && !as_text_frame(*object->item)) {
                // The other program places a page item in the text where it stands, as the model does.
                write_idml_item(table, content, *object->item, geometry::Affine{}, 0);
            } else {
                continue;
            }
            const Link* link = run.link ? &*run.link : nullptr;
            if (!open_link || !link || *open_link != *link) {
                close_link();
                if (link) out += open_idml_link_source(links, *link);
                open_link = link;
            }
            const std::string char_style =
                run.style ? idml_style_ref("CharacterStyle", *run.style) : std::string(kNoCharacterStyle);
            const auto [char_attributes, char_properties] =
                idml_character_attributes(table.document, run.props);
            out += fmt::format(
                "<CharacterStyleRange AppliedCharacterStyle=\"{}\"{}><Properties>{}</Properties>{}"
                "</CharacterStyleRange>",
                char_style, char_attributes, char_properties, content);
        }
        close_link();
        if (i + 1 < paragraphs.size() || more_follows) {
            out +=
                fmt::format("<CharacterStyleRange AppliedCharacterStyle=\"{}\"><Br/></CharacterStyleRange>",
                            kNoCharacterStyle);
        }
        out += "</ParagraphStyleRange>\n";
    }
}

std::string idml_story_body(IdmlColorTable& table, IdmlHyperlinks& links, const ShownWords& shown,
                            const Story& story) {
    std::string out =
        fmt::format("<Story Self=\"st{}\" AppliedTOCStyle=\"n\" TrackChanges=\"false\">\n", story.id);
    std::vector<const Para*> collected;
    for (std::size_t b = 0; b < story.blocks.size(); ++b) {
        if (const auto* para = std::get_if<Para>(&story.blocks[b])) {
            collected.push_back(para);
            continue;
        }
        write_idml_paragraphs(table, links, shown, out, collected, true);
        collected.clear();
        write_table(table, links, shown, out, std::get<Table>(story.blocks[b]),
                    fmt::format("st{}t{}", story.id, b), b + 1 == story.blocks.size());
    }
    write_idml_paragraphs(table, links, shown, out, collected, false);
    return out + "</Story>\n";
}

std::string idml_styles_body(const Document& document) {
    IdmlColorTable table{document, {}, {}};
    return idml_styles_body(table);
}

std::string idml_styles_body(IdmlColorTable& table) {
    const Document& document = table.document;
    const StyleSheet& sheet = document.styles.sheet;
    std::string out = fmt::format(
        "<RootCharacterStyleGroup Self=\"rcsg\"><CharacterStyle Self=\"{}\" "
        "Name=\"$ID/[No character style]\"/>\n",
        kNoCharacterStyle);
    for (std::size_t i = 0; i < sheet.character_styles.size() && i < kMaxWrittenStyles; ++i) {
        const CharacterStyle& style = sheet.character_styles[i];
        auto [attributes, properties] = idml_character_attributes(document, style.props);
        if (style.based_on) {
            properties = fmt::format("<BasedOn type=\"object\">{}</BasedOn>",
                                     idml_style_ref("CharacterStyle", *style.based_on)) +
                         properties;
        }
        out += fmt::format(
            "<CharacterStyle Self=\"{}\" Name=\"{}\"{}><Properties>{}</Properties></CharacterStyle>\n",
            idml_style_ref("CharacterStyle", style.id), escape_idml_text(style.name), attributes, properties);
    }
    out += "</RootCharacterStyleGroup>\n";

    // The base formats whole, as far as a file carries them: what a paragraph takes from no style is
    // the user's too.
    const ParaStyle& p = sheet.base_paragraph;
    ParaProps base_paragraph;
    base_paragraph.align = p.align;
    base_paragraph.indent_left = p.indent_left;
    base_paragraph.indent_right = p.indent_right;
    base_paragraph.indent_first = p.indent_first;
    base_paragraph.space_before = p.space_before;
    base_paragraph.space_after = p.space_after;
    base_paragraph.hyphenation = p.hyphenation;
    base_paragraph.leading = p.leading;
    base_paragraph.keep = p.keep;
    base_paragraph.grid = p.grid;
    base_paragraph.drop_cap = p.drop_cap;
    base_paragraph.spacing = p.spacing;
    base_paragraph.composer = p.composer;
    base_paragraph.direction = p.direction;
    const CharStyle& c = sheet.base_character;
    CharProps base_character;
    base_character.font = c.font;
    base_character.size = c.size;
    base_character.tracking = c.tracking;
    base_character.baseline_shift = c.baseline_shift;
    base_character.position = c.position;
    base_character.caps = c.caps;
    base_character.underline = c.underline;
    base_character.strikethrough = c.strikethrough;
    base_character.paint = c.paint;
    base_character.kerning = c.kerning;
    base_character.ligatures = c.ligatures;
    if (!c.features.empty()) base_character.features = c.features;
    base_character.h_scale = c.h_scale;
    base_character.v_scale = c.v_scale;
    base_character.no_break = c.no_break;
    if (c.language) base_character.language = c.language;
    const auto [root_para, root_para_props] = idml_paragraph_attributes(base_paragraph);
    const auto [root_char, root_char_props] = idml_character_attributes(document, base_character);
    out += fmt::format(
        "<RootParagraphStyleGroup Self=\"rpsg\"><ParagraphStyle Self=\"{}\" "
        "Name=\"$ID/[No paragraph style]\"{}{}><Properties>{}{}</Properties></ParagraphStyle>\n",
        kNoParagraphStyle, root_para, root_char, root_para_props, root_char_props);
    for (std::size_t i = 0; i < sheet.paragraph_styles.size() && i < kMaxWrittenStyles; ++i) {
        const ParagraphStyle& style = sheet.paragraph_styles[i];
        auto [para_attributes, para_properties] = idml_paragraph_attributes(style.props.paragraph);
        const ParaExtras* extras = paragraph_extras_of(document, style.id);
        if (extras) para_attributes += idml_decor_attributes(table, extras->decor);
        if (extras && extras->list) {
            const auto [list_attributes, list_properties] = idml_list_attributes(*extras->list);
            para_attributes += list_attributes;
            para_properties += list_properties;
        }
        const auto [char_attributes, char_properties] =
            idml_character_attributes(document, style.props.character);
        std::string properties = para_properties + char_properties;
        if (style.based_on) {
            properties = fmt::format("<BasedOn type=\"object\">{}</BasedOn>",
                                     idml_style_ref("ParagraphStyle", *style.based_on)) +
                         properties;
        }
        const std::string next =
            style.next ? fmt::format(" NextStyle=\"{}\"", idml_style_ref("ParagraphStyle", *style.next)) : "";
        out += fmt::format(
            "<ParagraphStyle Self=\"{}\" Name=\"{}\"{}{}{}><Properties>{}</Properties></ParagraphStyle>\n",
            idml_style_ref("ParagraphStyle", style.id), escape_idml_text(style.name), next, para_attributes,
            char_attributes, properties);
    }
    return out + "</RootParagraphStyleGroup>\n" + idml_table_style_groups(table);
}

}  // namespace layout::idml
