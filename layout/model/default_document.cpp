#include "layout/model/default_document.hpp"

namespace layout::model {
namespace {

ParaStyle base_paragraph() {
    ParaStyle p;
    p.align = Align::left();
    p.leading = Leading::fixed(13.0f);
    p.default_tab = 36.0f;
    p.hyphenation = Hyphenation{true, 5, 2, 2, 3, true, 50.0f};
    p.drop_cap = std::nullopt;
    p.keep = Keep{0, false, 1, 1};
    p.spacing = Spacing{0.8f, 1.0f, 1.33f, 0.0f, 0.0f};
    p.composer = Composer::Paragraph;
    p.direction = Direction::Auto;
    p.grid = false;
    return p;
}

CharStyle base_character() {
    CharStyle c;
    c.font = FontRequest{"Arial", 400, false, 100};
    c.size = 10.0f;
    return c;
}

FontRequest arial(std::uint16_t weight, bool italic) {
    return FontRequest{"Arial", weight, italic, 100};
}

ParagraphStyle paragraph_style(const char* id, const char* name, std::optional<std::string> based_on,
                               std::optional<std::string> next) {
    ParagraphStyle style;
    style.id = id;
    style.name = name;
    style.based_on = std::move(based_on);
    style.next = std::move(next);
    return style;
}

std::vector<ParagraphStyle> paragraph_styles() {
    const Keep keep_with_next{2, false, 1, 1};
    std::vector<ParagraphStyle> styles;

    styles.push_back(paragraph_style("basic", "Basic paragraph", std::nullopt, std::nullopt));

    ParagraphStyle body = paragraph_style("body", "Body text", "basic", std::nullopt);
    body.props.paragraph.align = Align::justify(AlignKind::Left);
    body.props.paragraph.space_after = 6.0f;
    body.props.paragraph.hyphenation = base_paragraph().hyphenation;
    styles.push_back(std::move(body));

    ParagraphStyle h1 = paragraph_style("h1", "Heading 1", "basic", "body");
    h1.props.paragraph.space_before = 12.0f;
    h1.props.paragraph.space_after = 6.0f;
    h1.props.paragraph.leading = Leading::fixed(28.0f);
    h1.props.paragraph.keep = keep_with_next;
    h1.props.character.font = arial(700, false);
    h1.props.character.size = 24.0f;
    styles.push_back(std::move(h1));

    ParagraphStyle h2 = paragraph_style("h2", "Heading 2", "h1", "body");
    h2.props.paragraph.space_before = 12.0f;
    h2.props.paragraph.space_after = 6.0f;
    h2.props.paragraph.leading = Leading::fixed(20.0f);
    h2.props.paragraph.keep = keep_with_next;
    h2.props.character.font = arial(700, false);
    h2.props.character.size = 16.0f;
    styles.push_back(std::move(h2));

    ParagraphStyle caption = paragraph_style("caption", "Caption", "basic", std::nullopt);
    caption.props.character.font = arial(400, true);
    caption.props.character.size = 8.0f;
    styles.push_back(std::move(caption));

    ParagraphStyle quote = paragraph_style("quote", "Quote", "body", std::nullopt);
    quote.props.paragraph.indent_left = 18.0f;
    quote.props.paragraph.indent_right = 18.0f;
    quote.props.character.font = arial(400, true);
    styles.push_back(std::move(quote));

    styles.push_back(paragraph_style("list", "List", "body", std::nullopt));
    styles.push_back(paragraph_style("toc-title", "Contents title", "h1", std::nullopt));

    const std::pair<const char*, float> contents[] = {{"toc1", 0.0f}, {"toc2", 12.0f}, {"toc3", 24.0f}};
    const char* contents_names[] = {"Contents 1", "Contents 2", "Contents 3"};
    for (std::size_t i = 0; i < std::size(contents); ++i) {
        ParagraphStyle toc = paragraph_style(contents[i].first, contents_names[i], "basic", std::nullopt);
        toc.props.paragraph.indent_left = contents[i].second;
        styles.push_back(std::move(toc));
    }
    return styles;
}

std::vector<CharacterStyle> character_styles() {
    CharacterStyle accent{"accent", "Accent", std::nullopt, std::nullopt, {}};
    accent.props.paint = 6;  // the swatch with id 5, "Red"
    CharacterStyle bold{"bold", "Bold", std::nullopt, std::nullopt, {}};
    bold.props.font = arial(700, false);
    CharacterStyle italic{"italic", "Italic", std::nullopt, std::nullopt, {}};
    italic.props.font = arial(400, true);
    return {std::move(accent), std::move(bold), std::move(italic)};
}

std::vector<ParaExtras> paragraph_extras() {
    std::vector<ParaExtras> extras(4);
    extras[0].id = "h1";
    extras[0].toc_level = 1;
    extras[1].id = "h2";
    extras[1].toc_level = 2;
    extras[2].id = "toc-title";
    extras[2].toc_level = 0;
    extras[3].id = "list";
    extras[3].list = std::optional<List>(List{Bullet{U'\u2022'}, 0, 14.0});
    return extras;
}

Paint swatch_paint(std::uint64_t swatch, float tint) {
    return Solid{SwatchRef{swatch}, tint};
}

std::vector<ObjectStyle> object_styles() {
    ObjectStyle basic{"basic-frame", "Basic graphics frame", std::nullopt, {}};
    ObjectStyle shaded{"shaded-box", "Shaded box", std::nullopt, {}};
    shaded.appearance.fill = swatch_paint(8, 0.2f);
    shaded.appearance.inset = Insets::all(6.0);
    return {std::move(basic), std::move(shaded)};
}

std::vector<TableStyle> table_styles() {
    TableStyle table;
    table.id = "basic-table";
    table.name = "Basic table";
    table.body.inset = 4.0;
    table.body.stroke_width = 0.5;
    table.body.stroke = swatch_paint(1, 1.0f);
    table.header.fill = swatch_paint(8, 0.3f);
    table.border = 1.0;
    return {std::move(table)};
}

}  // namespace

Document default_styles(Setup setup) {
    Document document;
    document.setup = std::move(setup);

    Layer layer;
    layer.id = 1;
    layer.name = "Layer 1";
    layer.color = "#4f7cff";
    document.layers.push_back(std::move(layer));

    document.next_id = 2;
    Master master;
    master.id = take_id(document);
    master.name = "A-Template";
    master.prefix = "A";
    document.masters.push_back(std::move(master));

    Page page;
    page.master = document.masters.front().id;
    document.pages.push_back(std::move(page));

    for (Swatch swatch : standard_swatches()) {
        swatch.id = next_swatch_id(document.swatches);
        document.swatches.swatches.push_back(std::move(swatch));
    }

    document.styles.sheet.base_paragraph = base_paragraph();
    document.styles.sheet.base_character = base_character();
    document.styles.sheet.paragraph_styles = paragraph_styles();
    document.styles.sheet.character_styles = character_styles();
    document.styles.paragraph_extras = paragraph_extras();
    document.styles.objects = object_styles();
    document.styles.tables = table_styles();
    return document;
}

}  // namespace layout::model
