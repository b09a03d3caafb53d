#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_item_writer.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_story_writer.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/tables.hpp"
#include "layout/samples/sample_document.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;

TEST(IdmlWriteFormat, NumbersAndText) {
    const std::pair<double, const char*> numbers[] = {
        {12, "12"},          {0.5, "0.5"},   {2.83464567, "2.8346"},
        {-0.00001, "0"},     {-2.5, "-2.5"}, {std::numeric_limits<double>::infinity(), "0"},
        {std::nan(""), "0"},
    };
    for (const auto& [value, text] : numbers) EXPECT_EQ(idml_number(value), text) << value;
    EXPECT_EQ(escape_idml_text("a\nb\x01&<\"'\t\xEF\xBF\xBF"),
              "a\xE2\x80\xA8"
              "b&amp;&lt;&quot;'\t");
}

TEST(IdmlWriteFormat, ColourReferencesAndElements) {
    Document document = default_styles(layout::model::Setup{});
    IdmlColorTable table{document, {}, {}};
    const Color direct = Process{Cmyk{0.1f, 0.2f, 0.3f, 0.4f}};
    EXPECT_EQ(idml_color_ref(table, direct), "Color/c1");
    EXPECT_EQ(idml_color_ref(table, direct), "Color/c1");
    EXPECT_EQ(idml_color_ref(table, Color{Process{Rgb{1.2f, 0, 0}}}), "Color/c2");
    EXPECT_EQ(idml_swatch_ref(document, 999'999), "Color/Black");
    EXPECT_EQ(idml_paint_ref(table, Paint{Solid{direct, 1.0f}}).second, std::nullopt);
    EXPECT_EQ(idml_paint_ref(table, Paint{Solid{direct, 0.5f}}).second, 50.0);
    EXPECT_EQ(idml_paint_ref(table, Paint{NoPaint{}}).first, "Swatch/None");
    EXPECT_EQ(
        idml_color_element("Color/x", "n", Color{Process{Gray{0.25f}}}),
        "<Color Self=\"Color/x\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 75\" Name=\"n\"/>\n");
    EXPECT_NE(table.generated[1].find("ColorValue=\"255 0 0\""), std::string::npos);
}

std::vector<std::pair<std::string, std::string>> swatch_list(const Document& document) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Swatch& swatch : document.swatches.swatches)
        out.emplace_back(swatch.name, idml_color_element("", "", swatch.color));
    return out;
}

// Two colours of one name are two swatches after an import and stay two over exports and imports: the
// standard names, a name of the starting document, a name of the package's own and the empty name.
TEST(IdmlWriter, ColoursThatShareANameKeepTheirOwnSwatches) {
    auto colour = [](std::string_view self, std::string_view value, std::string_view name) {
        return fmt::format("<Color Self=\"Color/{}\" Space=\"CMYK\" ColorValue=\"{}\" Name=\"{}\"/>", self,
                           value, name);
    };
    const char* names[] = {"Black", "Paper", "Grey", "Teal", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        for (bool standard_first : {true, false}) {
            const std::string standard =
                name == std::string_view("Black") || name == std::string_view("Paper")
                    ? colour(name, "0 0 0 100", name)
                    : colour("a", "0 0 0 40", name);
            const std::string other = colour("b", "10 20 30 40", name);
            const std::string graphic =
                testing::wrapped("Graphic", standard_first ? standard + other : other + standard);
            auto read = read_idml(testing::one_spread_package(
                "<Page Self=\"p1\" GeometricBounds=\"0 0 792 612\"/>", "",
                "<idPkg:Graphic src=\"Resources/Graphic.xml\"/>", {{"Resources/Graphic.xml", graphic}}));
            ASSERT_TRUE(read);
            Document document = std::move(*read);
            const auto first = swatch_list(document);
            const auto named = std::count_if(first.begin(), first.end(),
                                             [&](const auto& swatch) { return swatch.first == name; });
            EXPECT_EQ(named, 2) << standard_first;
            for (int generation = 0; generation < 2; ++generation) {
                auto bytes = write_idml(document);
                ASSERT_TRUE(bytes);
                auto back = read_idml(std::move(*bytes));
                ASSERT_TRUE(back);
                EXPECT_EQ(swatch_list(*back), first) << standard_first << " " << generation;
                document = std::move(*back);
            }
        }
    }
}

// The name and written value of the swatch with this id.
std::string swatch_of(const Document& document, std::uint64_t id) {
    const Swatch* swatch = find_swatch_by_id(document.swatches, id);
    return swatch ? swatch->name + " " + idml_color_element("", "", swatch->color) : "missing";
}

std::uint64_t solid_swatch(const std::optional<Paint>& paint) {
    const auto* solid = paint ? std::get_if<Solid>(&*paint) : nullptr;
    const auto* ref = solid ? std::get_if<SwatchRef>(&solid->color) : nullptr;
    return ref ? ref->id : 0;
}

// What each item's fill and stroke and each run's paint point at, by swatch name and value.
std::vector<std::string> painted_swatches(const Document& document) {
    std::vector<std::string> out;
    for (const Item& item : *document.pages.at(0).items) {
        if (as_text_frame(item)) continue;
        out.push_back("fill " + swatch_of(document, solid_swatch(item.appearance.fill)));
        if (item.appearance.stroke)
            out.push_back("stroke " + swatch_of(document, solid_swatch(item.appearance.stroke->paint)));
    }
    for (const layout::model::Run& run : std::get<Para>(document.stories.at(0)->blocks.at(0)).runs) {
        if (run.props->paint) out.push_back("text " + swatch_of(document, *run.props->paint - 1));
    }
    return out;
}

// Items and text painted with one of two colours of one name keep pointing at their own colour, not at
// the other of that name, over two exports and imports.
TEST(IdmlWriter, ItemsKeepPointingAtTheirOwnOfTwoColoursNamedAlike) {
    Document document = default_styles(layout::model::Setup{});
    auto add_swatch = [&](std::string name, Cmyk value) {
        Swatch swatch;
        swatch.id = next_swatch_id(document.swatches);
        swatch.name = std::move(name);
        swatch.color = Process{value};
        document.swatches.swatches.push_back(swatch);
        return swatch.id;
    };
    const std::uint64_t swatches[] = {add_swatch("Teal", {0.6f, 0, 0.3f, 0}),
                                      add_swatch("Teal", {0.9f, 0, 0.1f, 0.2f}),
                                      add_swatch("Black", {0, 0, 0, 0.5f})};
    std::vector<Item> items;
    Story story;
    story.id = 90;
    Para para;
    for (std::size_t i = 0; i < 3; ++i) {
        Item item;
        item.id = 100 + i;
        item.bounds = {0, 0, 10, 10};
        item.kind = Shape{layout::model::Rectangle{}};
        item.appearance.fill = Paint{Solid{SwatchRef{swatches[i]}, 1.0f}};
        Stroke stroke;
        stroke.width = 1;
        stroke.paint = Paint{Solid{SwatchRef{swatches[(i + 1) % 3]}, 1.0f}};
        item.appearance.stroke = stroke;
        items.push_back(item);
        layout::model::Run run;
        run.text = "word ";
        run.props->paint = static_cast<std::uint32_t>(swatches[(i + 2) % 3] + 1);
        para.runs.push_back(run);
    }
    story.blocks = {para};
    Item frame;
    frame.id = 110;
    frame.bounds = {0, 20, 100, 60};
    TextFrame text;
    text.story = story.id;
    frame.kind = text;
    story.frames = {frame.id};
    items.push_back(frame);
    document.stories.emplace_back(std::move(story));
    document.pages = layout::model::PageList(std::vector<Page>(1));
    document.pages.make_mut(0).items = ItemList(std::move(items));
    document.next_id = 200;

    const auto expected = painted_swatches(document);
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_NE(expected[0], expected[2]);  // the two of one name are told apart by their values
    for (int generation = 0; generation < 2; ++generation) {
        auto bytes = write_idml(document);
        ASSERT_TRUE(bytes);
        auto back = read_idml(std::move(*bytes));
        ASSERT_TRUE(back);
        EXPECT_EQ(painted_swatches(*back), expected) << generation;
        document = std::move(*back);
    }
}

TEST(IdmlItemWriter, PathsBecomeSubpathsWithDirections) {
    Document document = default_styles(layout::model::Setup{});
    IdmlColorTable table{document, {}, {}};
    Item item;
    item.id = 5;
    item.locked = true;
    item.hidden = true;
    item.kind = Shape{layout::model::Path{{geometry::MoveTo{{0, 0}}, geometry::QuadTo{{3, 3}, {6, 0}},
                                           geometry::LineTo{{0, 0}}, geometry::ClosePath{}}}};
    std::string out;
    write_idml_item(table, out, item, geometry::Affine::translate(420, 0), 0);
    EXPECT_TRUE(out.starts_with(
        "<Polygon Self=\"i5\" ItemTransform=\"1 0 0 1 420 0\" Locked=\"true\" Visible=\"false\""))
        << out;
    // The closing point repeats the first, so it is merged into it.
    EXPECT_NE(out.find("<GeometryPathType PathOpen=\"false\"><PathPointArray><PathPointType Anchor=\"0 0\" "
                       "LeftDirection=\"0 0\" RightDirection=\"2 2\"/><PathPointType Anchor=\"6 0\" "
                       "LeftDirection=\"4 2\" RightDirection=\"6 0\"/></PathPointArray>"),
              std::string::npos)
        << out;
    // An open path of one point is written as a Polygon: a GraphicLine needs two.
    item.kind = Shape{layout::model::Path{{geometry::MoveTo{{1, 2}}}}};
    out.clear();
    write_idml_item(table, out, item, {}, 0);
    EXPECT_TRUE(out.starts_with("<Polygon ")) << out;
    item.kind = Shape{layout::model::Path{{geometry::MoveTo{{1, 2}}, geometry::LineTo{{3, 4}}}}};
    out.clear();
    write_idml_item(table, out, item, {}, 0);
    EXPECT_TRUE(out.starts_with("<GraphicLine ")) << out;
    const geometry::Rect box = picture_box({0, 0, 200, 200}, 100, 50, ImageFit::FillProportionally, {}, 1);
    EXPECT_EQ(box, (geometry::Rect{-100, 0, 300, 200}));
}

TEST(IdmlStoryWriter, StoriesAndStyles) {
    Story story;
    story.id = 7;
    Para first;
    layout::model::Run hi;
    hi.text = "Hi";
    layout::model::Run empty;
    layout::model::Run note;
    note.special = Footnote{"one <1>\ntwo"};
    first.runs = {hi, empty};
    Para noted;
    noted.runs = {note};
    Table table;
    table.rows = {10, 10, 10};
    table.columns = {20};
    table.header_rows = 1;
    table.footer_rows = 5;
    story.blocks = {first, noted, table};
    Document document = default_styles(layout::model::Setup{});
    IdmlColorTable colours{document, {}, {}};
    IdmlHyperlinks links;
    const std::string body = idml_story_body(colours, links, {}, story);
    EXPECT_NE(
        body.find("<Content>Hi</Content></CharacterStyleRange><CharacterStyleRange AppliedCharacterStyle="
                  "\"CharacterStyle/$ID/[No character style]\"><Br/>"),
        std::string::npos)
        << body;
    // A note's lines are its paragraphs.
    EXPECT_NE(
        body.find("<Content><?ACE 4?>one &lt;1&gt;</Content><Br/><Content>two</Content></CharacterStyleRange>"
                  "</ParagraphStyleRange></Footnote>"),
        std::string::npos)
        << body;
    EXPECT_NE(body.find("HeaderRowCount=\"1\" FooterRowCount=\"3\" BodyRowCount=\"0\""), std::string::npos);
    EXPECT_EQ(body.find("</Table><Br/>"), std::string::npos);

    CharProps props;
    props.font = FontRequest{"Serif", 650, true, 100};
    EXPECT_EQ(idml_character_attributes(document, props).first, " FontStyle=\"Semibold Italic\"");
    props.font = FontRequest{"Serif", 400, true, 100};
    EXPECT_EQ(idml_character_attributes(document, props).first, " FontStyle=\"Italic\"");
    for (const auto& [font, style] :
         {std::pair{FontRequest{"Serif", 700, false, 75}, "Bold Condensed"},
          {FontRequest{"Serif", 400, true, 75}, "Condensed Italic"},
          {FontRequest{"Serif", 400, false, 80}, "Condensed"},
          {FontRequest{"Serif", 600, true, 112}, "Semibold Semi Expanded Italic"}}) {
        props.font = font;
        EXPECT_EQ(idml_character_attributes(document, props).first, fmt::format(" FontStyle=\"{}\"", style));
    }
    ParaProps para;
    para.align = Align::justify(AlignKind::Justify);
    para.drop_cap = set_to_none<DropCap>();
    EXPECT_EQ(idml_paragraph_attributes(para).first,
              " Justification=\"FullyJustified\" DropCapLines=\"0\" DropCapCharacters=\"0\"");
}

// A table names its style, which the styles part holds with the cell styles of its body and heading rows,
// its border and every second row's fill; a cell's own fill is written over it.
TEST(IdmlStoryWriter, TablesNameTheirStyleWhichTheStylesPartHolds) {
    Document document = default_styles(layout::model::Setup{});
    document.styles.tables.make_mut(0).alternate = Solid{SwatchRef{3}, 1.0f};
    Table table = new_table(4, 1, 1, 100);
    table.style = document.styles.tables[0].id;
    table.cells[1].props.fill = Solid{SwatchRef{4}, 1.0f};
    Story story;
    story.id = 7;
    story.blocks = {table};
    IdmlColorTable colours{document, {}, {}};
    IdmlHyperlinks links;
    const std::string body = idml_story_body(colours, links, {}, story);
    EXPECT_NE(body.find("<Table Self=\"st7t0\" AppliedTableStyle=\"TableStyle/basic-table\""),
              std::string::npos)
        << body;
    // The cell element of each row, up to its paragraphs.
    const auto cell = [&](int row) {
        const std::size_t at = body.find(fmt::format("Name=\"0:{}\"", row));
        return at == std::string::npos ? std::string() : body.substr(at, body.find('>', at) - at);
    };
    // Rows the style fills have their fill written, as the cell shows it.
    EXPECT_NE(cell(0).find(fmt::format("FillColor=\"{}\" FillTint=\"30\"", idml_swatch_ref(document, 8))),
              std::string::npos)
        << body;
    EXPECT_NE(cell(2).find(fmt::format("FillColor=\"{}\"", idml_swatch_ref(document, 3))), std::string::npos)
        << body;
    EXPECT_NE(cell(1).find(fmt::format("FillColor=\"{}\"", idml_swatch_ref(document, 4))), std::string::npos)
        << body;
    const std::string styles = idml_styles_body(colours);
    const std::string pieces[] = {
        fmt::format("<CellStyle Self=\"CellStyle/basic-table/header\" Name=\"Basic table header\" "
                    "FillColor=\"{}\" FillTint=\"30\"",
                    idml_swatch_ref(document, 8)),
        "<TableStyle Self=\"TableStyle/basic-table\" Name=\"Basic table\" TopBorderStrokeWeight=\"1\"",
        fmt::format("EndRowFillCount=\"1\" EndRowFillColor=\"{}\"", idml_swatch_ref(document, 3)),
    };
    for (const std::string& piece : pieces)
        EXPECT_NE(styles.find(piece), std::string::npos) << piece << "\n" << styles;
}

// The text of every Content element of a written story, joined.
std::string written_contents(const std::string& body) {
    std::string out;
    for (std::size_t at = body.find("<Content>"); at != std::string::npos; at = body.find("<Content>", at)) {
        at += 9;
        out += body.substr(at, body.find("</Content>", at) - at) + "|";
    }
    return out;
}

// The blanks after a line break are the author's: written as they stand, whatever our layout shows of
// them, and so are tabs and no-break spaces; only a line feed or a carriage return with one becomes U+2028.
TEST(IdmlStoryWriter, BlanksAfterALineBreakAreKept) {
    struct Case {
        std::vector<std::string> runs;
        const char* written;
    };
    const Case cases[] = {
        {{"one\xE2\x80\xA8   two"}, "one\xE2\x80\xA8   two|"},
        {{"one\n      two"}, "one\xE2\x80\xA8      two|"},
        {{"one\r\n  two"}, "one\xE2\x80\xA8  two|"},
        {{"one\xE2\x80\xA8\xE2\x80\x83 two"}, "one\xE2\x80\xA8\xE2\x80\x83 two|"},
        {{"one\n", "   ", "  two"}, "one\xE2\x80\xA8|   |  two|"},
        {{"one\n \tx"}, "one\xE2\x80\xA8 \tx|"},
        {{"  one  two  "}, "  one  two  |"},
    };
    Document document = default_styles(layout::model::Setup{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Story story;
        story.id = 1;
        Para para;
        for (const std::string& text : c.runs) {
            layout::model::Run run;
            run.text = text;
            para.runs.push_back(run);
        }
        story.blocks = {para};
        IdmlColorTable colours{document, {}, {}};
        IdmlHyperlinks links;
        EXPECT_EQ(written_contents(idml_story_body(colours, links, {}, story)), c.written);
    }
}

// The runs of the first paragraph of the only story.
std::string first_paragraph_runs(const Document& document) {
    std::string out;
    for (const layout::model::Run& run : std::get<Para>(document.stories.at(0)->blocks.at(0)).runs)
        out += run.text + "|";
    return out;
}

// The blanks after a line break of a package's Content are read as they stand, and written and read
// again the same.
TEST(IdmlWriter, BlanksAfterALineBreakOfContentAreReadAndComeBack) {
    struct Case {
        const char* contents;
        const char* read;
    };
    const Case cases[] = {
        {"<Content>Dear reader,\xE2\x80\xA8        thank you.</Content>",
         "Dear reader,\xE2\x80\xA8        thank you.|"},
        {"<Content>one\xE2\x80\xA8</Content><Content>   </Content><Content>  two</Content>",
         "one\xE2\x80\xA8|   |  two|"},
        {"<Content>one\xE2\x80\xA9  two</Content>", "one\n  two|"},
        {"<Content>one  \xE2\x80\xA8\ttwo\xE2\x80\xA8\xC2\xA0three</Content>",
         "one  \xE2\x80\xA8\ttwo\xE2\x80\xA8\xC2\xA0three|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        auto read = read_idml(
            testing::one_spread_package("<Page Self=\"p1\" GeometricBounds=\"0 0 792 612\"/>"
                                        "<TextFrame Self=\"f\" ParentStory=\"u1\" PreviousTextFrame=\"n\"/>",
                                        std::string("<ParagraphStyleRange><CharacterStyleRange>") +
                                            c.contents + "</CharacterStyleRange></ParagraphStyleRange>"));
        ASSERT_TRUE(read);
        EXPECT_EQ(first_paragraph_runs(*read), c.read);
        auto bytes = write_idml(*read);
        ASSERT_TRUE(bytes);
        auto back = read_idml(std::move(*bytes));
        ASSERT_TRUE(back);
        // A line feed comes back as the line separator it is written as.
        std::string expected = c.read;
        for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at))
            expected.replace(at, 1, "\xE2\x80\xA8");
        EXPECT_EQ(first_paragraph_runs(*back), expected);
    }
}

TEST(IdmlWriter, StyleIdsKeepOnePrefixOverRoundTrips) {
    Document document = layout::samples::build_sample_document(4).layout;
    for (int trip = 0; trip < 3; ++trip) {
        auto bytes = write_idml(document);
        ASSERT_TRUE(bytes);
        auto back = read_idml(std::move(*bytes));
        ASSERT_TRUE(back);
        document = std::move(*back);
    }
    for (const auto& style : document.styles.sheet.paragraph_styles) {
        EXPECT_EQ(style.id.find("ParagraphStyle/ParagraphStyle/"), std::string::npos) << style.id;
    }
    for (const auto& story : document.stories) {
        for (const Block& block : story->blocks) {
            const auto* para = std::get_if<Para>(&block);
            if (para && para->style) {
                EXPECT_EQ(para->style->find("ParagraphStyle/ParagraphStyle/"), std::string::npos);
            }
        }
    }
}

// The Page elements of a written part with their ItemTransform, and the ItemTransform of each page item.
std::vector<std::pair<std::string, std::string>> placements_in(
    const std::vector<std::pair<std::string, std::string>>& parts, const std::string& name) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [entry, text] : parts) {
        if (entry != name) continue;
        auto tree = parse_idml_xml(text);
        if (!tree) break;
        for (pugi::xml_node node : tree->root_element().first_element_by_path(".").children()) {
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                out.emplace_back(child.name(), child.attribute("ItemTransform").value());
            }
        }
    }
    return out;
}

// Pages stand in their spread as the other program puts them: the spread's origin on the spine at half
// the page height, a left page at x = -width, a right page (and every page without facing pages) at 0,
// and items in the same system.
TEST(IdmlWriter, SpreadsPutTheirOriginOnTheSpine) {
    struct Case {
        const char* name;
        bool facing;
        std::size_t pages;
        const char* part;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"single page",
         false,
         2,
         "Spreads/Spread_sp1.xml",
         {{"Page", "1 0 0 1 0 -400"}, {"Rectangle", "1 0 0 1 10 -380"}}},
        {"first facing page alone",
         true,
         3,
         "Spreads/Spread_sp0.xml",
         {{"Page", "1 0 0 1 0 -400"}, {"Rectangle", "1 0 0 1 10 -380"}}},
        {"facing pair",
         true,
         3,
         "Spreads/Spread_sp1.xml",
         {{"Page", "1 0 0 1 -500 -400"},
          {"Page", "1 0 0 1 0 -400"},
          {"Rectangle", "1 0 0 1 -490 -380"},
          {"Rectangle", "1 0 0 1 10 -380"}}},
        {"last left page alone",
         true,
         2,
         "Spreads/Spread_sp1.xml",
         {{"Page", "1 0 0 1 -500 -400"}, {"Rectangle", "1 0 0 1 -490 -380"}}},
        {"template without facing pages, something on its left side",
         false,
         1,
         "MasterSpreads/MasterSpread_ms50.xml",
         {{"Page", "1 0 0 1 -500 -400"},
          {"Page", "1 0 0 1 0 -400"},
          {"Oval", "1 0 0 1 -490 -380"},
          {"Oval", "1 0 0 1 10 -380"}}},
        {"facing template",
         true,
         1,
         "MasterSpreads/MasterSpread_ms50.xml",
         {{"Page", "1 0 0 1 -500 -400"},
          {"Page", "1 0 0 1 0 -400"},
          {"Oval", "1 0 0 1 -490 -380"},
          {"Oval", "1 0 0 1 10 -380"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout::model::Setup setup;
        setup.width = 500;
        setup.height = 800;
        setup.facing = c.facing;
        Document document = default_styles(setup);
        document.masters.resize(1);
        Master& master = document.masters[0];
        master.id = 50;
        Item mark;
        mark.bounds = {0, 0, 5, 5};
        mark.transform = geometry::Affine::translate(10, 20);
        mark.kind = Shape{Ellipse{}};
        mark.id = 60;
        master.left.items = ItemList(std::vector<Item>{mark});
        mark.id = 61;
        master.right.items = ItemList(std::vector<Item>{mark});
        document.pages = layout::model::PageList(std::vector<Page>(c.pages));
        mark.kind = Shape{layout::model::Rectangle{}};
        for (std::size_t p = 0; p < c.pages; ++p) {
            mark.id = 100 + p;
            document.pages.make_mut(p).items = ItemList(std::vector<Item>{mark});
        }
        auto bytes = write_idml(document);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(placements_in(testing::parts_of(*bytes), c.part), c.expected);
        // Read back, every item is where it was on its page.
        auto back = read_idml(std::move(*bytes));
        ASSERT_TRUE(back);
        for (const Page& page : back->pages) EXPECT_EQ(page.items->at(0).transform, mark.transform);
        EXPECT_EQ(back->masters.at(0).right.items->at(0).transform, mark.transform);
    }
}

TEST(IdmlWriter, PageNamesFollowSections) {
    Document document = default_styles(layout::model::Setup{});
    document.pages.resize(4);
    EXPECT_EQ(idml_page_name(document, 2), "3");
    document.sections = {Section{2, 1, NumberStyle::RomanUpper, "A-", ""}};
    EXPECT_EQ(idml_page_name(document, 3), "A-II");
    document.sections = {Section{0, 28, NumberStyle::LettersUpper, "", ""}};
    EXPECT_EQ(idml_page_name(document, 0), "AB");
}

}  // namespace
}  // namespace layout::idml
