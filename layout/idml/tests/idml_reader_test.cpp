#include <gtest/gtest.h>

#include <array>
#include <map>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_lists.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/story_text.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;
using testing::one_spread_package;

const std::string kPage = "<Page Self=\"p1\" GeometricBounds=\"0 0 792 612\"/>";

std::string frame(const std::string& self, const std::string& story, const std::string& previous,
                  const std::string& anchor = "0 0") {
    return "<TextFrame Self=\"" + self + "\" ParentStory=\"" + story + "\" PreviousTextFrame=\"" + previous +
           "\"><Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
           "<PathPointType Anchor=\"" +
           anchor +
           "\"/><PathPointType Anchor=\"100 100\"/>"
           "</PathPointArray></GeometryPathType></PathGeometry></Properties></TextFrame>";
}

// A package of one page and one frame showing the story, with a graphic part and a styles part.
std::vector<std::byte> styled_package(const std::string& story, const std::string& graphic,
                                      const std::string& styles) {
    return one_spread_package(
        kPage + frame("A", "u1", "n"), story,
        "<idPkg:Graphic src=\"Resources/Graphic.xml\"/><idPkg:Styles src=\"Resources/Styles.xml\"/>",
        {{"Resources/Graphic.xml", graphic}, {"Resources/Styles.xml", styles}});
}

TEST(IdmlReader, RefusesWhatIsNoPackage) {
    EXPECT_EQ(read_idml(std::vector<std::byte>(10, std::byte{'x'})).error(), IdmlError::NotIdml);
    EXPECT_EQ(read_idml(testing::zip_of({{"other.xml", "<a/>"}})).error(), IdmlError::NotIdml);
    EXPECT_EQ(read_idml(testing::zip_of({{"designmap.xml", "<!DOCTYPE d [<!ENTITY e \"x\">]><Document/>"}}))
                  .error(),
              IdmlError::NotIdml);
    EXPECT_EQ(read_idml(testing::zip_of({{"designmap.xml", "<Document><unclosed></Document>"}})).error(),
              IdmlError::NotIdml);
}

TEST(IdmlReader, NestingLimitCountsTheRootElement) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    EXPECT_TRUE(parse_idml_xml(nested(256)).has_value());
    EXPECT_EQ(parse_idml_xml(nested(257)).error(), IdmlError::TooLarge);
}

TEST(IdmlReader, EmptyPackageGetsAPageAndATemplate) {
    auto document = read_idml(testing::zip_of({{"designmap.xml", testing::designmap("")}}));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pages.size(), 1u);
    EXPECT_FALSE(document->pages[0].master);
    ASSERT_EQ(document->masters.size(), 1u);
    EXPECT_EQ(document->masters[0].name, "A-Template");
    EXPECT_EQ(document->masters[0].prefix, "A");
}

TEST(IdmlReader, ThreadsFramesByTheirPreviousLinksWhateverTheReadingOrder) {
    const std::string spread =
        kPage + frame("C", "u1", "B") + frame("A", "u1", "n") + frame("B", "u1", "A") + frame("Z", "u2", "n");
    auto document = read_idml(one_spread_package(spread, "<Content>Hello</Content>"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->stories.size(), 2u);
    const auto& items = *document->pages[0].items;
    ASSERT_EQ(items.size(), 4u);
    const Story& story = *document->stories[0];
    EXPECT_EQ(story.frames, (std::vector<Id>{items[1].id, items[2].id, items[0].id}));
    EXPECT_EQ(story_text_lines(story.blocks), "Hello");
    // A frame whose story has no part gets one empty paragraph.
    EXPECT_EQ(document->stories[1]->blocks.size(), 1u);
}

TEST(IdmlReader, GroupTransformReachesMembersAndItemsMoveToTheirPage) {
    const std::string spread =
        "<Page Self=\"p1\" GeometricBounds=\"0 0 792 612\" ItemTransform=\"1 0 0 1 -612 -396\"/>"
        "<Page Self=\"p2\" GeometricBounds=\"0 0 792 612\" ItemTransform=\"1 0 0 1 0 -396\"/>"
        "<Group ItemTransform=\"1 0 0 1 100 0\"><Rectangle><Properties><PathGeometry><GeometryPathType>"
        "<PathPointArray><PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"10 0\"/>"
        "<PathPointType Anchor=\"10 10\"/><PathPointType Anchor=\"0 "
        "10\"/></PathPointArray></GeometryPathType>"
        "</PathGeometry></Properties></Rectangle></Group>"
        "<Group><Button/></Group><Oval/>";
    auto document = read_idml(one_spread_package(spread, ""));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pages.size(), 2u);
    const auto& right = *document->pages[1].items;
    ASSERT_EQ(right.size(), 2u);  // the group and the oval; the empty group is dropped
    const Item& group = right[0];
    EXPECT_TRUE(group.transform.is_identity());
    EXPECT_EQ(group.bounds, (geometry::Rect{100, 396, 110, 406}));
    const Item& member = as_group(group)->items.at(0);
    EXPECT_EQ(member.transform, geometry::Affine::translate(100, 396));
    // The dropped group used up an id: the oval's is three past the rectangle's.
    EXPECT_EQ(right[1].id, member.id + 2);
}

// An item is placed from the top-left corner of its page's GeometricBounds, wherever the bounds start.
TEST(IdmlReader, ItemsArePlacedFromTheCornerOfTheirPageBounds) {
    struct Case {
        const char* name;
        std::string page;
        geometry::Affine expected;
    };
    const Case cases[] = {
        {"bounds from 0 0", "GeometricBounds=\"0 0 792 612\" ItemTransform=\"1 0 0 1 -612 -396\"",
         geometry::Affine::translate(612, 396)},
        {"bounds from above the origin",
         "GeometricBounds=\"-20 0 772 612\" ItemTransform=\"1 0 0 1 -612 -376\"",
         geometry::Affine::translate(612, 396)},
        {"bounds from the right and below",
         "GeometricBounds=\"10 30 802 642\" ItemTransform=\"1 0 0 1 -642 -406\"",
         geometry::Affine::translate(612, 396)},
        {"unusable bounds give the page from 0 0",
         "GeometricBounds=\"0 0 792\" ItemTransform=\"1 0 0 1 -612 -396\"",
         geometry::Affine::translate(612, 396)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item's box, (-500, -300)-(-400, -250) in the spread, is (112, 96)-(212, 146) on the page.
        const std::string spread =
            "<Page Self=\"p\" " + c.page +
            "/><Rectangle><Properties><PathGeometry><GeometryPathType><PathPointArray>"
            "<PathPointType Anchor=\"-500 -300\"/><PathPointType Anchor=\"-400 -250\"/>"
            "</PathPointArray></GeometryPathType></PathGeometry></Properties></Rectangle>";
        auto document = read_idml(one_spread_package(spread, ""));
        ASSERT_TRUE(document);
        const Item& item = document->pages.at(0).items->at(0);
        EXPECT_EQ(item.transform, c.expected);
        EXPECT_EQ(item.transform.apply(item.bounds), (geometry::Rect{112, 96, 212, 146}));
    }
}

// A spline item made for a picture stays a picture frame while it waits for one, an oval or polygon one
// with its outline; unassigned ones are shapes.
TEST(IdmlReader, EmptyGraphicFramesArePictureFrames) {
    struct Case {
        const char* rectangle;
        const char* kind;
    };
    const Case cases[] = {
        {"<Rectangle ContentType=\"GraphicType\">", "image"},
        {"<Rectangle ContentType=\"Unassigned\">", "shape"},
        {"<Rectangle>", "shape"},
        {"<Oval ContentType=\"GraphicType\">", "image"},
        {"<Oval ContentType=\"Unassigned\">", "shape"},
        {"<Polygon ContentType=\"GraphicType\">", "image"},
        {"<Rectangle ContentType=\"GraphicType\"><TextPath ParentStory=\"u1\"/>", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rectangle);
        std::string element = c.rectangle;
        const std::string name = element.substr(1, element.find_first_of(" >") - 1);
        const std::string spread = kPage + element + "</" + name + ">";
        auto document = read_idml(one_spread_package(spread, ""));
        ASSERT_TRUE(document);
        EXPECT_EQ(item_kinds(*document->pages.at(0).items), c.kind);
        const Item& item = document->pages[0].items->at(0);
        if (const auto* image = as_image_frame(item)) {
            EXPECT_FALSE(image->asset);
            EXPECT_TRUE(document->assets.empty());
            EXPECT_EQ(item.frame_shape.has_value(), name != "Rectangle");
            if (name == "Oval") {
                EXPECT_TRUE(std::holds_alternative<Ellipse>(*item.frame_shape));
            }
        }
    }
}

TEST(IdmlReader, StoryMarkupBecomesParagraphsRunsAndTables) {
    const std::string story =
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">"
        "<Content>one\xE2\x80\xA9two</Content><?ACE 18?><?ACE 8?><Content>right</Content><Br/>"
        "<Footnote><ParagraphStyleRange><CharacterStyleRange><Content><?ACE 4?> note</Content>"
        "</CharacterStyleRange><CharacterStyleRange><Content> in bold</Content><Br/></CharacterStyleRange>"
        "</ParagraphStyleRange><ParagraphStyleRange><CharacterStyleRange><Content>next</Content>"
        "</CharacterStyleRange></ParagraphStyleRange></Footnote>"
        "<Table HeaderRowCount=\"9\"><Row SingleRowHeight=\"20\"/><Column SingleColumnWidth=\"50\"/>"
        "<Column/><Cell Name=\"+1:0\" ColumnSpan=\"99\"><Content>cell</Content>"
        "<Table><Row/><Row/><Column/><Column/><Cell Name=\"0:1\"><Content>n3</Content></Cell>"
        "<Cell Name=\"1:0\"><Content>n2</Content></Cell><Cell Name=\"0:0\"><Content>n1</Content></Cell>"
        "</Table></Cell>"
        "<Cell Name=\"-1:0\"/><Cell Name=\":0\"/></Table><Br/><Br/>"
        "<Content>after</Content></CharacterStyleRange></ParagraphStyleRange>";
    auto document = read_idml(one_spread_package(kPage + frame("A", "u1", "n"), story));
    ASSERT_TRUE(document);
    const auto& blocks = document->stories.at(0)->blocks;
    ASSERT_EQ(blocks.size(), 5u);
    const Para& first = std::get<Para>(blocks[0]);
    EXPECT_EQ(first.style, "ParagraphStyle/Body");
    ASSERT_EQ(first.runs.size(), 4u);
    EXPECT_EQ(first.runs[0].text, "one\ntwo");
    EXPECT_FALSE(first.runs[0].style);
    EXPECT_EQ(first.runs[1].special, RunSpecial{PageNumber{PageNumberKind::Current}});
    // A right indent tab keeps the words around it apart.
    EXPECT_EQ(first.runs[2].text, "\t");
    EXPECT_EQ(first.runs[3].text, "right");
    const Para& second = std::get<Para>(blocks[1]);
    ASSERT_EQ(second.runs.size(), 1u);
    // The note's ranges of one paragraph are one line of its text.
    EXPECT_EQ(second.runs[0].special, RunSpecial{Footnote{"note in bold\nnext"}});
    EXPECT_EQ(second.style, "ParagraphStyle/Body");
    const Table& table = std::get<Table>(blocks[2]);
    EXPECT_EQ(table.columns, (std::vector<double>{50, 72}));
    EXPECT_EQ(table.header_rows, 1u);
    ASSERT_EQ(table.cells.size(), 1u);
    EXPECT_EQ(table.cells[0].column, 1u);
    EXPECT_EQ(table.cells[0].column_span, 1u);
    // A table inside the cell has its text follow the cell's, row by row.
    EXPECT_EQ(story_text_lines({table.cells[0].paragraphs.begin(), table.cells[0].paragraphs.end()}),
              "cell\nn1\nn2\nn3");
    // The first break after the table is dropped, the second makes an empty paragraph.
    EXPECT_TRUE(std::get<Para>(blocks[3]).runs.empty());
    EXPECT_EQ(std::get<Para>(blocks[4]).runs.at(0).text, "after");
}

// The marks of page numbers and right indent tabs stand inside the text, as a folio's "Page <?ACE 18?> of
// 9": each where it stands, the text after it kept.
TEST(IdmlReader, MarksInsideTheTextStandWhereTheyAre) {
    const std::string story =
        "<ParagraphStyleRange><CharacterStyleRange><Content>Page <?ACE 18?> of<?ACE 8?>9</Content><Br/>"
        "<Content><?ACE 18?></Content><Content><?ACE 19?>: <?ACE 3?>part</Content></CharacterStyleRange>"
        "</ParagraphStyleRange>";
    // Text as it is, a page number as "#" and a section marker as "§".
    std::vector<std::vector<std::string>> paragraphs;
    const auto document = read_idml(one_spread_package(kPage + frame("A", "u1", "n"), story));
    for (const Block& block : document.value().stories.at(0)->blocks) {
        auto& pieces = paragraphs.emplace_back();
        for (const model::Run& run : std::get<Para>(block).runs) {
            if (!run.special) pieces.push_back(run.text);
            if (run.special && std::holds_alternative<PageNumber>(*run.special)) pieces.push_back("#");
            if (run.special && std::holds_alternative<SectionMarker>(*run.special))
                pieces.push_back("\u00a7");
        }
    }
    EXPECT_EQ(paragraphs,
              (std::vector<std::vector<std::string>>{{"Page ", "#", " of\t9"}, {"#", "\u00a7", ": part"}}));
}

IdmlReadState empty_state() {
    return IdmlReadState{};
}

// The character formats of a range with these attributes.
CharProps char_props_of(const std::string& attributes) {
    IdmlReadState state = empty_state();
    auto tree = parse_idml_xml("<C " + attributes + "/>");
    EXPECT_TRUE(tree) << attributes;
    return tree ? read_char_props(state, tree->root_element(), std::nullopt) : CharProps{};
}

TEST(IdmlAttributes, FontStylesGiveWeightSlantAndWidth) {
    struct Case {
        const char* attributes;
        std::optional<FontRequest> font;
    };
    const Case cases[] = {
        {"FontStyle=\"Bold Italic\"", FontRequest{"Arial", 700, true, 100}},
        {"FontStyle=\"SemiBold\"", FontRequest{"Arial", 600, false, 100}},
        {"FontStyle=\"DemiBold\"", FontRequest{"Arial", 700, false, 100}},
        {"FontStyle=\"Black Oblique\"", FontRequest{"Arial", 900, true, 100}},
        {"FontStyle=\"Bold Condensed\"", FontRequest{"Arial", 700, false, 75}},
        {"FontStyle=\"SemiCondensed Light Italic\"", FontRequest{"Arial", 300, true, 87}},
        {"FontStyle=\"Bold Cond\"", FontRequest{"Arial", 700, false, 75}},
        {"FontStyle=\"Extra Expanded\"", FontRequest{"Arial", 400, false, 150}},
        {"AppliedFont=\"Minion\"", FontRequest{"Minion", 400, false, 100}},
        {"PointSize=\"12\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(char_props_of(c.attributes).font, c.font);
    }
}

// The program's OpenType switches, figure styles and stylistic sets become the features they turn from the
// usual setting; its defaults, as every style of the corpus writes them, give none.
TEST(IdmlAttributes, OpenTypeSwitchesGiveTheFeaturesTheyTurn) {
    const auto on = [](const char(&tag)[5]) { return Feature{make_tag(tag), 1}; };
    struct Case {
        const char* attributes;
        std::optional<std::vector<Feature>> features;
    };
    const Case cases[] = {
        {"OTFContextualAlternate=\"true\" OTFDiscretionaryLigature=\"false\" OTFFraction=\"false\" "
         "OTFFigureStyle=\"Default\" OTFStylisticSets=\"0\"",
         std::nullopt},
        {"OTFDiscretionaryLigature=\"true\" OTFFraction=\"true\" OTFOrdinal=\"true\"",
         std::vector{on("dlig"), on("frac"), on("ordn")}},
        {"OTFContextualAlternate=\"false\" OTFSlashedZero=\"true\"",
         std::vector{Feature{make_tag("calt"), 0}, on("zero")}},
        {"OTFFigureStyle=\"TabularLining\"", std::vector{on("tnum"), on("lnum")}},
        {"OTFFigureStyle=\"ProportionalOldstyle\"", std::vector{on("pnum"), on("onum")}},
        {"OTFStylisticSets=\"5\"", std::vector{on("ss01"), on("ss03")}},
        {"OTFStylisticSets=\"524288\" OTFSwash=\"true\"", std::vector{on("swsh"), on("ss20")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(char_props_of(c.attributes).features, c.features);
    }
}

TEST(IdmlAttributes, AnAppliedLanguageGivesTheRunsLanguageTag) {
    struct Case {
        const char* attributes;
        ThreeState<std::string> language;
    };
    const Case cases[] = {
        {"AppliedLanguage=\"$ID/English: UK\"", std::optional<std::string>("en-GB")},
        {"AppliedLanguage=\"$ID/English: USA Legal\"", std::optional<std::string>("en-US")},
        {"AppliedLanguage=\"$ID/de_DE_2006\"", std::optional<std::string>("de-DE")},
        {"AppliedLanguage=\"$ID/German: Swiss 2006 Reform\"", std::optional<std::string>("de-CH")},
        {"AppliedLanguage=\"$ID/French\"", std::optional<std::string>("fr")},
        {"AppliedLanguage=\"$ID/Portuguese: Brazilian\"", std::optional<std::string>("pt-BR")},
        {"AppliedLanguage=\"$ID/[No Language]\"", std::nullopt},
        {"AppliedLanguage=\"$ID/Klingon\"", std::nullopt},
        {"PointSize=\"12\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(char_props_of(c.attributes).language, c.language);
    }
}

TEST(IdmlAttributes, ValuesAreClampedOrLeftUnset) {
    IdmlReadState state = empty_state();
    auto tree = parse_idml_xml(
        "<r><a PointSize=\"0\" Position=\"OTSuperscript\" Underline=\"1\" Leading=\"20000\" "
        "KeepWithNext=\"300\" DropCapLines=\"2.9\" DropCapCharacters=\"0\" Hyphenation=\"false\"/>"
        "<b PointSize=\"1e7\" Position=\"OTNumerator\" Capitalization=\"CapToSmallCap\" KeepWithNext=\"2\">"
        "<Properties><AppliedFont> Minion </AppliedFont><Leading>Auto</Leading></Properties></b></r>");
    ASSERT_TRUE(tree);
    const pugi::xml_node a = tree->root_element().first_child();
    const pugi::xml_node b = a.next_sibling();
    const CharProps ca = read_char_props(state, a, std::nullopt);
    EXPECT_EQ(ca.size, 0.1f);
    EXPECT_EQ(ca.position, Position::Superscript);
    EXPECT_FALSE(ca.underline);
    const ParaProps pa = read_para_props(a);
    EXPECT_EQ(pa.leading, Leading::fixed(10'000.0f));
    EXPECT_FALSE(pa.keep);
    EXPECT_EQ(pa.drop_cap, (ThreeState<DropCap>{DropCap{2, 1}}));
    ASSERT_TRUE(pa.hyphenation);
    EXPECT_FALSE(pa.hyphenation->enabled);
    const CharProps cb = read_char_props(state, b, std::nullopt);
    EXPECT_FALSE(cb.size);
    EXPECT_FALSE(cb.position);
    EXPECT_EQ(cb.caps, Caps::AllSmallCaps);
    EXPECT_EQ(cb.font->family, "Minion");
    const ParaProps pb = read_para_props(b);
    EXPECT_EQ(pb.leading, Leading::automatic(1.2f));
    ASSERT_TRUE(pb.keep);
    EXPECT_EQ(pb.keep->with_next, 2);
}

// The lines a paragraph keeps together count only where the switch over them is on, as the program
// shows them; its default style turns it off and names two lines at each end. A file without the switch
// keeps what it names.
TEST(IdmlAttributes, LinesAreKeptTogetherOnlyWhereTheSwitchIsOn) {
    struct Case {
        const char* attributes;
        std::optional<Keep> keep;
    };
    const Case cases[] = {
        {"KeepLinesTogether=\"false\" KeepAllLinesTogether=\"false\" KeepFirstLines=\"2\" "
         "KeepLastLines=\"2\"",
         Keep{0, false, 1, 1}},
        {"KeepLinesTogether=\"false\" KeepAllLinesTogether=\"true\" KeepWithNext=\"2\"",
         Keep{2, false, 1, 1}},
        {"KeepLinesTogether=\"true\" KeepAllLinesTogether=\"false\" KeepFirstLines=\"2\" "
         "KeepLastLines=\"3\"",
         Keep{0, false, 3, 2}},
        {"KeepLinesTogether=\"true\" KeepAllLinesTogether=\"true\"", Keep{0, true, 2, 2}},
        {"KeepLinesTogether=\"true\"", Keep{0, false, 2, 2}},
        {"KeepLinesTogether=\"true\" KeepFirstLines=\"3\"", Keep{0, false, 2, 3}},
        {"KeepFirstLines=\"2\" KeepLastLines=\"2\"", Keep{0, false, 2, 2}},
        {"KeepWithNext=\"0\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto tree = parse_idml_xml(std::string("<P ") + c.attributes + "/>");
        ASSERT_TRUE(tree);
        EXPECT_EQ(read_para_props(tree->root_element()).keep, c.keep);
    }
}

// A style names only what differs from the style it is based on: turning keeping lines together on takes
// the line counts named below it and keeps what it keeps with the next paragraph.
TEST(IdmlReader, AStyleThatTurnsKeepingLinesOnKeepsWhatItIsBasedOn) {
    const std::string styles = testing::wrapped(
        "Styles",
        "<RootParagraphStyleGroup><ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" "
        "KeepLinesTogether=\"false\" KeepFirstLines=\"3\" KeepLastLines=\"2\" KeepWithNext=\"0\"/>"
        "<ParagraphStyle Self=\"ParagraphStyle/Heading\" Name=\"Heading\" KeepWithNext=\"1\"/>"
        "<ParagraphStyle Self=\"ParagraphStyle/Sub\" Name=\"Sub\" KeepLinesTogether=\"true\"><Properties>"
        "<BasedOn>ParagraphStyle/Heading</BasedOn></Properties></ParagraphStyle></RootParagraphStyleGroup>");
    const std::string story =
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Sub\"><CharacterStyleRange>"
        "<Content>x</Content></CharacterStyleRange></ParagraphStyleRange>";
    auto document = read_idml(styled_package(story, testing::wrapped("Graphic", ""), styles));
    ASSERT_TRUE(document);
    const auto keep_of = [&](std::string_view name) -> std::optional<Keep> {
        for (const ParagraphStyle& style : document->styles.sheet.paragraph_styles)
            if (style.name == name) return style.props.paragraph.keep;
        return std::nullopt;
    };
    EXPECT_EQ(keep_of("Heading"), (Keep{1, false, 1, 1}));
    EXPECT_EQ(keep_of("Sub"), (Keep{1, false, 2, 3}));
    EXPECT_EQ(document->styles.sheet.base_paragraph.keep, (Keep{0, false, 1, 1}));
}

// An IDML file sets leading on characters, a line taking the largest of its own: a paragraph takes the
// leading most of its characters have, of their range or of their character style, and the next
// paragraph of the same range starts again from the range's.
TEST(IdmlReader, ParagraphsTakeTheLeadingOfMostOfTheirCharacters) {
    const std::string styles = testing::wrapped(
        "Styles",
        "<RootParagraphStyleGroup><ParagraphStyle Self=\"ParagraphStyle/Body\"><Properties><Leading>8"
        "</Leading></Properties></ParagraphStyle></RootParagraphStyleGroup>"
        "<CharacterStyle Self=\"CharacterStyle/Tall\"><Properties><Leading>14</Leading></Properties>"
        "</CharacterStyle>");
    const auto range = [](const std::string& attributes, const std::string& leading,
                          const std::string& text) {
        return "<CharacterStyleRange" + attributes + ">" +
               (leading.empty() ? "" : "<Properties><Leading>" + leading + "</Leading></Properties>") +
               "<Content>" + text + "</Content></CharacterStyleRange>";
    };
    const std::string story =
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">" + range("", "11", "HEADLINE") +
        "<Br/>" + range("", "", "a long line of the style's leading") + range("", "17", " a question") +
        "<Br/>" + range(" AppliedCharacterStyle=\"CharacterStyle/Tall\"", "", "styled") + "<Br/>" +
        range(" AppliedCharacterStyle=\"CharacterStyle/Tall\"", "Auto", "automatic") + "<Br/>" +
        range("", "", "plain") +
        "<Br/></ParagraphStyleRange>"
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\"><Properties><Leading>9</Leading>"
        "</Properties>" +
        range("", "", "own") + "</ParagraphStyleRange>";
    auto document = read_idml(one_spread_package(kPage + frame("A", "u1", "n"), story,
                                                 "<idPkg:Styles src=\"Resources/Styles.xml\"/>",
                                                 {{"Resources/Styles.xml", styles}}));
    ASSERT_TRUE(document);
    std::vector<std::optional<Leading>> leadings;
    for (const Block& block : document->stories.at(0)->blocks)
        leadings.push_back(std::get<Para>(block).props.get().leading);
    EXPECT_EQ(leadings, (std::vector<std::optional<Leading>>{Leading::fixed(11), std::nullopt,
                                                             Leading::fixed(14), Leading::automatic(1.2f),
                                                             std::nullopt, Leading::fixed(9)}));
}

TEST(IdmlReader, ColoursBecomeSwatchesAndStylesKeepTheirIds) {
    const std::string graphic = testing::wrapped(
        "Graphic",
        "<Color Self=\"Color/Black\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" Name=\"Black\"/>"
        "<Color Self=\"Color/r\" Space=\"RGB\" ColorValue=\"255 x 128 0\" Name=\"Orange\"/>"
        "<Color Self=\"Color/bad\" Space=\"RGB\" ColorValue=\"1 2 3 4\"/>"
        "<Color Self=\"Color/s5\" Space=\"CMYK\" ColorValue=\"0 100 100 0\" Name=\"Red\"/>"
        "<Color Self=\"Color/s8\" Space=\"CMYK\" ColorValue=\"0 0 0 40\" Name=\"Grey\"/>"
        "<Color Self=\"Color/again\" Space=\"CMYK\" ColorValue=\"0 0 0 60\" Name=\"Grey\"/>"
        "<Color Self=\"Color/u7f\" Space=\"RGB\" ColorValue=\"0 0 255\" Name=\"$ID/\"/>"
        "<Color Self=\"Color/u80\" Space=\"CMYK\" ColorValue=\"0 0 0 10\" Model=\"Spot\" "
        "Name=\"$ID/Varnish\"/>");
    const std::string styles = testing::wrapped(
        "Styles",
        "<RootParagraphStyleGroup><ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" "
        "PointSize=\"9\"><Properties><AppliedFont>Minion</AppliedFont></Properties></ParagraphStyle>"
        "<ParagraphStyle Self=\"ParagraphStyle/Heading 1\" Name=\"$ID/Heading 1\"><Properties><BasedOn>"
        "ParagraphStyle/$ID/[No paragraph "
        "style]</BasedOn></Properties></ParagraphStyle></RootParagraphStyleGroup>"
        "<CharacterStyle Self=\"CharacterStyle/Strong\" FontStyle=\"Bold\"/>");
    const std::string story =
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Heading 1\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Strong\" FillColor=\"Color/r\">"
        "<Content>x</Content></CharacterStyleRange></ParagraphStyleRange>";
    auto document = read_idml(styled_package(story, graphic, styles));
    ASSERT_TRUE(document);
    const auto& swatches = document->swatches.swatches;
    // Black maps onto the standard swatch, the bad colour makes none; Red and the first Grey are the
    // default document's swatches of those names (Grey taking the package's value), the second Grey is new.
    ASSERT_EQ(swatches.size(), 13u);
    // The program's own "$ID/" keys are no names: such colours are unnamed, a spot keeps "Spot".
    EXPECT_EQ(swatches[11].name, "");
    EXPECT_EQ(swatches[12].name, "");
    EXPECT_EQ(std::get<Spot>(swatches[12].color).name, "Spot");
    const Swatch& last_grey = swatches[10];
    const Swatch& orange = swatches[9];
    EXPECT_EQ(orange.name, "Orange");
    EXPECT_TRUE(eq_color(orange.color, Color{Process{Rgb{1.0f, 128.0f / 255.0f, 0.0f}}}));
    const Swatch& grey = swatches[8];
    EXPECT_EQ(grey.name, "Grey");
    EXPECT_TRUE(eq_color(grey.color, Color{Process{Cmyk{0, 0, 0, 0.4f}}}));
    EXPECT_EQ(last_grey.name, "Grey");
    EXPECT_TRUE(eq_color(last_grey.color, Color{Process{Cmyk{0, 0, 0, 0.6f}}}));
    const auto& sheet = document->styles.sheet;
    EXPECT_EQ(sheet.base_character.size, 9.0f);
    const auto heading = std::find_if(sheet.paragraph_styles.begin(), sheet.paragraph_styles.end(),
                                      [](const auto& s) { return s.id == "ParagraphStyle/Heading 1"; });
    ASSERT_NE(heading, sheet.paragraph_styles.end());
    EXPECT_EQ(heading->name, "Heading 1");
    EXPECT_FALSE(heading->based_on);
    const layout::model::Run& run = std::get<Para>(document->stories[0]->blocks[0]).runs[0];
    EXPECT_EQ(run.style, "CharacterStyle/Strong");
    EXPECT_EQ(run.props->font, (FontRequest{"Minion", 700, false, 100}));
    EXPECT_EQ(run.props->paint, orange.id + 1);
}

// Lists and hyperlinks as another program writes them: list attributes on paragraph ranges (a type, a
// level, a format, an expression, a start, a bullet character; a range without a type changing the list
// of its paragraph style), text sources inside and around character ranges, URL and page destinations.
TEST(IdmlReader, ListsAndHyperlinksAreRead) {
    const std::string styles =
        "<RootParagraphStyleGroup><ParagraphStyle Self=\"ParagraphStyle/Steps\" Name=\"Steps\" "
        "BulletsAndNumberingListType=\"NumberedList\"/></RootParagraphStyleGroup>";
    const std::string story =
        "<ParagraphStyleRange BulletsAndNumberingListType=\"NumberedList\" NumberingContinue=\"false\" "
        "NumberingStartAt=\"3\" NumberingExpression=\"(^#)^t\"><Properties><NumberingFormat "
        "type=\"string\">a, b, c, "
        "d...</NumberingFormat></Properties><CharacterStyleRange><Content>first</Content>"
        "<Br/></CharacterStyleRange></ParagraphStyleRange>"
        "<ParagraphStyleRange BulletsAndNumberingListType=\"BulletList\" NumberingLevel=\"2\"><Properties>"
        "<BulletChar BulletCharacterType=\"UnicodeOnly\" BulletCharacterValue=\"8211\"/></Properties>"
        "<CharacterStyleRange><Content>See </Content><HyperlinkTextSource Self=\"hts1\"><Content>the "
        "site</Content></HyperlinkTextSource><Br/></CharacterStyleRange></ParagraphStyleRange>"
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Steps\" NumberingLevel=\"3\">"
        "<HyperlinkTextSource Self=\"hts2\"><CharacterStyleRange><Content>page "
        "one</Content></CharacterStyleRange>"
        "</HyperlinkTextSource><CharacterStyleRange><Br/></CharacterStyleRange></ParagraphStyleRange>"
        "<ParagraphStyleRange BulletsAndNumberingListType=\"NoList\"><CharacterStyleRange><Content>plain"
        "</Content></CharacterStyleRange></ParagraphStyleRange>";
    const std::string links =
        "<HyperlinkURLDestination Self=\"HyperlinkURLDestination/https%3a//example.org/\" "
        "DestinationURL=\"https://example.org/\"/><Hyperlink Self=\"h1\" Source=\"hts1\"><Properties>"
        "<Destination "
        "type=\"object\">HyperlinkURLDestination/https%3a//example.org/</Destination></Properties>"
        "</Hyperlink><HyperlinkPageDestination Self=\"pd\" DestinationPage=\"p1\"/>"
        "<Hyperlink Self=\"h2\" Source=\"hts2\" Destination=\"pd\"/><idPkg:Styles "
        "src=\"Resources/Styles.xml\"/>";
    auto document =
        read_idml(one_spread_package(kPage + frame("f", "u1", "n"), story, links,
                                     {{"Resources/Styles.xml", testing::wrapped("Styles", styles)}}));
    ASSERT_TRUE(document.has_value());
    const BlockList& blocks = document->stories.at(0)->blocks;
    ASSERT_EQ(blocks.size(), 4u);
    auto para = [&](std::size_t p) { return std::get<Para>(blocks[p]); };
    // No indents: the labels stand where the file's indents put them, at the frame's edge.
    const std::optional<List> roman{List{Numbered{NumberStyle::LettersLower, 3, ")"}, 0, 0.0}};
    EXPECT_EQ(*para(0).list, roman);
    const std::optional<List> dash{List{Bullet{U'\u2013'}, 1, 0.0}};
    EXPECT_EQ(*para(1).list, dash);
    const std::optional<List> steps{List{Numbered{NumberStyle::Arabic, std::nullopt, "."}, 2, 0.0}};
    EXPECT_EQ(*para(2).list, steps);
    EXPECT_EQ(*para(3).list, std::optional<List>());
    EXPECT_FALSE(para(1).runs.at(0).link);
    EXPECT_EQ(para(1).runs.at(1).link, Link{UrlLink{"https://example.org/"}});
    EXPECT_EQ(para(2).runs.at(0).link, Link{PageLink{0}});
    EXPECT_FALSE(para(3).runs.at(0).link);
}

// InDesign gives a table's cells their look through cell styles, based on one another, and through fills
// that alternate by rows on the Table element: a cell takes what its own attributes leave unset from its
// style's chain, then from the alternation, which passes over heading rows and the rows it is told to skip.
// A solid paint of the swatch of that name, for comparing the look of cells.
std::optional<Paint> solid_swatch(const Document& document, std::string_view name, float tint = 1.0f) {
    for (const Swatch& swatch : document.swatches.swatches)
        if (swatch.name == name) return Paint{Solid{SwatchRef{swatch.id}, tint}};
    return std::nullopt;
}

TEST(IdmlReader, CellsTakeTheLookOfTheirCellStyleAndTheTablesAlternatingFills) {
    const std::string graphic =
        testing::wrapped("Graphic",
                         "<Color Self=\"Color/head\" Space=\"RGB\" ColorValue=\"0 0 128\" Name=\"Head\"/>"
                         "<Color Self=\"Color/even\" Space=\"RGB\" ColorValue=\"230 230 230\" Name=\"Even\"/>"
                         "<Color Self=\"Color/odd\" Space=\"RGB\" ColorValue=\"255 255 200\" Name=\"Odd\"/>"
                         "<Color Self=\"Color/own\" Space=\"RGB\" ColorValue=\"255 0 0\" Name=\"Own\"/>"
                         "<Color Self=\"Color/rule\" Space=\"RGB\" ColorValue=\"0 0 0\" Name=\"Rule\"/>");
    const std::string styles = testing::wrapped(
        "Styles",
        "<RootCellStyleGroup><CellStyle Self=\"CellStyle/$ID/[None]\" Name=\"$ID/[None]\"/>"
        "<CellStyle Self=\"CellStyle/Ruled\" Name=\"Ruled\" TopEdgeStrokeWeight=\"2\" "
        "TopEdgeStrokeColor=\"Color/rule\" TextTopInset=\"6\"/>"
        "<CellStyle Self=\"CellStyle/Head\" Name=\"Head\" FillColor=\"Color/head\" FillTint=\"50\" "
        "VerticalJustification=\"CenterAlign\"><Properties><BasedOn type=\"object\">CellStyle/Ruled</BasedOn>"
        "</Properties></CellStyle></RootCellStyleGroup>");
    std::string cells;
    for (int row = 0; row < 6; ++row) {
        const std::string name = "0:" + std::to_string(row);
        const std::string look = row == 0   ? " AppliedCellStyle=\"CellStyle/Head\""
                                 : row == 3 ? " FillColor=\"Color/own\""
                                            : " AppliedCellStyle=\"CellStyle/$ID/[None]\"";
        cells +=
            "<Cell Name=\"" + name + "\"" + look + "><Content>r" + std::to_string(row) + "</Content></Cell>";
    }
    const std::string story =
        "<ParagraphStyleRange><CharacterStyleRange><Table HeaderRowCount=\"1\" BodyRowCount=\"5\" "
        "AlternatingFills=\"AlternatingRows\" StartRowFillColor=\"Color/even\" StartRowFillCount=\"2\" "
        "EndRowFillColor=\"Color/odd\" EndRowFillCount=\"1\" SkipFirstAlternatingFillRows=\"1\">"
        "<Row Name=\"0\"/><Row Name=\"1\"/><Row Name=\"2\"/><Row Name=\"3\"/><Row Name=\"4\"/><Row "
        "Name=\"5\"/>"
        "<Column Name=\"0\"/>" +
        cells + "</Table></CharacterStyleRange></ParagraphStyleRange>";
    auto document = read_idml(styled_package(story, graphic, styles));
    ASSERT_TRUE(document);
    const auto solid = [&](std::string_view name, float tint = 1.0f) {
        return solid_swatch(*document, name, tint);
    };
    ASSERT_NE(solid("Even"), solid("Odd"));
    const Table& table = std::get<Table>(document->stories.at(0)->blocks.at(0));
    ASSERT_EQ(table.cells.size(), 6u);
    const CellProps& head = table.cells[0].props;
    EXPECT_EQ(head.fill, solid("Head", 0.5f));
    EXPECT_EQ(head.vertical, VerticalAlign::Center);
    EXPECT_EQ(head.stroke_width, 2.0);
    EXPECT_EQ(head.stroke, solid("Rule"));
    EXPECT_EQ(head.inset, 6.0);
    // Row 1 is skipped; then two rows of the first fill, one of the second, a cell's own fill kept.
    EXPECT_EQ(table.cells[1].props.fill, std::nullopt);
    EXPECT_EQ(table.cells[2].props.fill, solid("Even"));
    EXPECT_EQ(table.cells[3].props.fill, solid("Own"));
    EXPECT_EQ(table.cells[4].props.fill, solid("Odd"));
    EXPECT_EQ(table.cells[5].props.fill, solid("Even"));
}

// A table style gives each region of its tables a cell style (heading rows, then the first and last
// columns, then the body) and alternates fills and strokes by counts of rows; a cell's own cell style and
// attributes go over them, and a table's own attributes over its style's. The default styles, as the program
// writes them with every count 0 and no region style, give nothing.
TEST(IdmlReader, TablesTakeTheRegionCellStylesAndAlternatingLooksOfTheirTableStyle) {
    const std::string graphic = testing::wrapped(
        "Graphic",
        "<Color Self=\"Color/Black\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" Name=\"Black\"/>"
        "<Color Self=\"Color/head\" Space=\"RGB\" ColorValue=\"0 0 128\" Name=\"Head\"/>"
        "<Color Self=\"Color/mist\" Space=\"RGB\" ColorValue=\"230 240 250\" Name=\"Mist\"/>"
        "<Color Self=\"Color/sand\" Space=\"RGB\" ColorValue=\"240 230 200\" Name=\"Sand\"/>"
        "<Color Self=\"Color/edge\" Space=\"RGB\" ColorValue=\"200 200 200\" Name=\"Edge\"/>"
        "<Color Self=\"Color/own\" Space=\"RGB\" ColorValue=\"255 0 0\" Name=\"Own\"/>"
        "<Color Self=\"Color/rule\" Space=\"RGB\" ColorValue=\"0 0 0\" Name=\"Rule\"/>"
        "<Color Self=\"Color/thin\" Space=\"RGB\" ColorValue=\"128 128 128\" Name=\"Thin\"/>");
    const std::string based_on_default =
        "<Properties><BasedOn type=\"string\">$ID/[No table style]</BasedOn></Properties>";
    const std::string styles = testing::wrapped(
        "Styles",
        "<RootCellStyleGroup>"
        "<CellStyle Self=\"CellStyle/$ID/[None]\" AppliedParagraphStyle=\"ParagraphStyle/$ID/[No paragraph "
        "style]\" Name=\"$ID/[None]\"/>"
        "<CellStyle Self=\"CellStyle/Head\" Name=\"Head\" FillColor=\"Color/head\"/>"
        "<CellStyle Self=\"CellStyle/Body\" Name=\"Body\" TextTopInset=\"4\" "
        "VerticalJustification=\"CenterAlign\"/>"
        "<CellStyle Self=\"CellStyle/Edge\" Name=\"Edge\" FillColor=\"Color/edge\"><Properties><BasedOn "
        "type=\"string\">Body</BasedOn></Properties></CellStyle>"
        "<CellStyle Self=\"CellStyle/Own\" Name=\"Own\" FillColor=\"Color/own\"/>"
        "</RootCellStyleGroup><RootTableStyleGroup>"
        "<TableStyle Self=\"TableStyle/$ID/[No table style]\" Name=\"$ID/[No table style]\" "
        "TopBorderStrokeWeight=\"1\" TopBorderStrokeColor=\"Color/Black\" "
        "SkipFirstAlternatingStrokeRows=\"0\" "
        "StartRowStrokeCount=\"0\" StartRowStrokeColor=\"Color/Black\" StartRowStrokeWeight=\"1\" "
        "EndRowStrokeCount=\"0\" EndRowStrokeColor=\"Color/Black\" EndRowStrokeWeight=\"0.25\" "
        "StartColumnStrokeCount=\"0\" StartColumnStrokeColor=\"Color/Black\" EndColumnStrokeCount=\"0\" "
        "ColumnFillsPriority=\"false\" SkipFirstAlternatingFillRows=\"0\" StartRowFillColor=\"Color/Black\" "
        "StartRowFillCount=\"0\" StartRowFillTint=\"20\" EndRowFillCount=\"0\" "
        "EndRowFillColor=\"Swatch/None\" "
        "EndRowFillTint=\"100\" StartColumnFillCount=\"0\" StartColumnFillColor=\"Color/Black\" "
        "EndColumnFillCount=\"0\" EndColumnFillColor=\"Swatch/None\" HeaderRegionSameAsBodyRegion=\"true\" "
        "FooterRegionSameAsBodyRegion=\"true\" LeftColumnRegionSameAsBodyRegion=\"true\" "
        "RightColumnRegionSameAsBodyRegion=\"true\" HeaderRegionCellStyle=\"n\" FooterRegionCellStyle=\"n\" "
        "LeftColumnRegionCellStyle=\"n\" RightColumnRegionCellStyle=\"n\" "
        "BodyRegionCellStyle=\"CellStyle/$ID/[None]\"/>"
        "<TableStyle Self=\"TableStyle/$ID/[Basic Table]\" Name=\"$ID/[Basic Table]\">" +
            based_on_default +
            "</TableStyle>"
            "<TableStyle Self=\"TableStyle/Zebra\" Name=\"Zebra\" HeaderRegionSameAsBodyRegion=\"false\" "
            "HeaderRegionCellStyle=\"CellStyle/Head\" LeftColumnRegionSameAsBodyRegion=\"false\" "
            "LeftColumnRegionCellStyle=\"CellStyle/Edge\" BodyRegionCellStyle=\"CellStyle/Body\" "
            "StartRowFillColor=\"Color/mist\" StartRowFillTint=\"100\" StartRowFillCount=\"1\" "
            "EndRowFillColor=\"Color/sand\" EndRowFillCount=\"1\" StartRowStrokeCount=\"1\" "
            "StartRowStrokeColor=\"Color/rule\" StartRowStrokeWeight=\"2\" EndRowStrokeCount=\"1\" "
            "EndRowStrokeColor=\"Color/thin\" EndRowStrokeWeight=\"0.5\">" +
            based_on_default + "</TableStyle></RootTableStyleGroup>");
    const auto table = [](const std::string& attributes, int rows, int columns,
                          const std::map<std::string, std::string>& looks) {
        std::string out = "<Table " + attributes + ">";
        for (int row = 0; row < rows; ++row) out += "<Row Name=\"" + std::to_string(row) + "\"/>";
        for (int column = 0; column < columns; ++column)
            out += "<Column Name=\"" + std::to_string(column) + "\"/>";
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::string name = std::to_string(column) + ":" + std::to_string(row);
                const auto look = looks.find(name);
                out += "<Cell Name=\"" + name + "\" " +
                       (look == looks.end() ? "AppliedCellStyle=\"CellStyle/$ID/[None]\"" : look->second) +
                       "><Content>" + name + "</Content></Cell>";
            }
        }
        return out + "</Table>";
    };
    const std::string story =
        "<ParagraphStyleRange><CharacterStyleRange>" +
        table("AppliedTableStyle=\"TableStyle/Zebra\" HeaderRowCount=\"1\"", 4, 3,
              {{"1:1", "AppliedCellStyle=\"CellStyle/Own\""},
               {"2:3", "TopEdgeStrokeWeight=\"1\" TopEdgeStrokeColor=\"Color/own\""}}) +
        table("AppliedTableStyle=\"TableStyle/$ID/[Basic Table]\" HeaderRowCount=\"1\"", 2, 2, {}) +
        table(
            "AppliedTableStyle=\"TableStyle/Zebra\" AlternatingFills=\"AlternatingColumns\" "
            "StartColumnFillColor=\"Color/own\" StartColumnFillCount=\"1\" "
            "EndColumnFillColor=\"Swatch/None\" "
            "EndColumnFillCount=\"1\"",
            1, 3, {}) +
        "</CharacterStyleRange></ParagraphStyleRange>";
    auto document = read_idml(styled_package(story, graphic, styles));
    ASSERT_TRUE(document);
    const auto& blocks = document->stories.at(0)->blocks;
    ASSERT_EQ(blocks.size(), 3u);
    const auto cell_at = [&](std::size_t block, std::uint64_t row, std::uint64_t column) -> const CellProps& {
        for (const Cell& cell : std::get<Table>(blocks[block]).cells)
            if (cell.row == row && cell.column == column) return cell.props;
        static const CellProps none;
        ADD_FAILURE() << "no cell at " << row << ", " << column;
        return none;
    };
    const auto solid = [&](std::string_view name) { return solid_swatch(*document, name); };
    struct Case {
        std::uint64_t row, column;
        std::optional<Paint> fill;
        std::optional<Paint> stroke;
        std::optional<double> stroke_width;
        std::optional<double> inset;
    };
    const Case zebra[] = {
        // Heading rows: the heading region's style over the first column's, neither fill nor stroke
        // alternating.
        {0, 0, solid("Head"), std::nullopt, std::nullopt, std::nullopt},
        {0, 2, solid("Head"), std::nullopt, std::nullopt, std::nullopt},
        // The first column's style, based on the body's by its name, over the alternating fill.
        {1, 0, solid("Edge"), solid("Rule"), 2.0, 4.0},
        // The cell's own cell style over its region's, which still gives the inset.
        {1, 1, solid("Own"), solid("Rule"), 2.0, 4.0},
        // The last column is the body's, as the default style says.
        {1, 2, solid("Mist"), solid("Rule"), 2.0, 4.0},
        {2, 1, solid("Sand"), solid("Thin"), 0.5, 4.0},
        {3, 1, solid("Mist"), solid("Rule"), 2.0, 4.0},
        // The cell's own stroke.
        {3, 2, solid("Mist"), solid("Own"), 1.0, 4.0},
    };
    for (const Case& c : zebra) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << ", column " << c.column);
        const CellProps& props = cell_at(0, c.row, c.column);
        EXPECT_EQ(props.fill, c.fill);
        EXPECT_EQ(props.stroke, c.stroke);
        EXPECT_EQ(props.stroke_width, c.stroke_width);
        EXPECT_EQ(props.inset, c.inset);
    }
    EXPECT_EQ(cell_at(0, 2, 2).vertical, VerticalAlign::Center);
    for (const Cell& cell : std::get<Table>(blocks[1]).cells) EXPECT_EQ(cell.props, CellProps{});
    // The table's own columns alternate in place of its style's rows; the first column keeps its style's
    // fill.
    EXPECT_EQ(cell_at(2, 0, 0).fill, solid("Edge"));
    EXPECT_EQ(cell_at(2, 0, 1).fill, std::optional<Paint>(Paint{NoPaint{}}));
    EXPECT_EQ(cell_at(2, 0, 2).fill, solid("Own"));
}

// A column, frame or page break is a break on characters of that ParagraphBreakType: the next paragraph
// starts there. A paragraph range's StartParagraph, else its paragraph style's or the one that style is based
// on, holds for every paragraph of the range; the farther of a break and a start wins.
TEST(IdmlReader, BreakCharactersAndParagraphStartsSendTheNextParagraphOn) {
    const std::string styles = testing::wrapped(
        "Styles",
        "<RootParagraphStyleGroup>"
        "<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" Name=\"$ID/[No paragraph style]\" "
        "StartParagraph=\"Anywhere\" ParagraphBreakType=\"Anywhere\"/>"
        "<ParagraphStyle Self=\"ParagraphStyle/Body\" Name=\"Body\"/>"
        "<ParagraphStyle Self=\"ParagraphStyle/Chapter\" Name=\"Chapter\" StartParagraph=\"NextPage\"/>"
        "<ParagraphStyle Self=\"ParagraphStyle/Sub\" Name=\"Sub\"><Properties><BasedOn "
        "type=\"object\">ParagraphStyle/Chapter</BasedOn></Properties></ParagraphStyle>"
        "<ParagraphStyle Self=\"ParagraphStyle/Plain\" Name=\"Plain\" "
        "StartParagraph=\"Anywhere\"><Properties>"
        "<BasedOn type=\"object\">ParagraphStyle/Chapter</BasedOn></Properties></ParagraphStyle>"
        "</RootParagraphStyleGroup>");
    const auto text = [](const std::string& words) {
        return "<CharacterStyleRange><Content>" + words + "</Content></CharacterStyleRange>";
    };
    const auto broken = [](const std::string& kind) {
        return "<CharacterStyleRange ParagraphBreakType=\"" + kind + "\"><Br/></CharacterStyleRange>";
    };
    const std::string plain_break = "<CharacterStyleRange><Br/></CharacterStyleRange>";
    const auto range = [](const std::string& attributes, const std::string& body) {
        return "<ParagraphStyleRange " + attributes + ">" + body + "</ParagraphStyleRange>";
    };
    const std::string body = "AppliedParagraphStyle=\"ParagraphStyle/Body\"";
    const std::string story =
        range(body, text("one") + broken("NextColumn") + text("two") + broken("NextFrame") + text("three") +
                        plain_break + text("four") + broken("NextOddPage")) +
        range(body, text("five") + plain_break) +
        range("AppliedParagraphStyle=\"ParagraphStyle/Chapter\"",
              text("six") + plain_break + text("seven") + broken("NextColumn")) +
        range("AppliedParagraphStyle=\"ParagraphStyle/Sub\"", text("eight") + plain_break) +
        range("AppliedParagraphStyle=\"ParagraphStyle/Chapter\" StartParagraph=\"Anywhere\"",
              text("nine") + plain_break) +
        range("AppliedParagraphStyle=\"ParagraphStyle/Plain\"", text("ten") + broken("NextEvenPage")) +
        range(body + " StartParagraph=\"NextColumn\"", text("eleven"));
    auto document = read_idml(one_spread_package(kPage + frame("A", "u1", "n"), story,
                                                 "<idPkg:Styles src=\"Resources/Styles.xml\"/>",
                                                 {{"Resources/Styles.xml", styles}}));
    ASSERT_TRUE(document);
    std::vector<std::pair<std::string, ParaStart>> starts;
    for (const Block& block : document->stories.at(0)->blocks) {
        const Para& para = std::get<Para>(block);
        starts.emplace_back(para.runs.empty() ? "" : para.runs.front().text, para.start);
    }
    const std::vector<std::pair<std::string, ParaStart>> expected = {
        {"one", ParaStart::Anywhere},   {"two", ParaStart::NextColumn},  {"three", ParaStart::NextFrame},
        {"four", ParaStart::Anywhere},  {"five", ParaStart::NextPage},   {"six", ParaStart::NextPage},
        {"seven", ParaStart::NextPage}, {"eight", ParaStart::NextPage},  {"nine", ParaStart::Anywhere},
        {"ten", ParaStart::Anywhere},   {"eleven", ParaStart::NextPage},
    };
    EXPECT_EQ(starts, expected);
}

// The layout shows neither text deleted while changes were tracked nor text whose conditions the document
// all hides; inserted text and text of a shown condition stay.
TEST(IdmlReader, TextTheLayoutDoesNotShowIsLeftOut) {
    const std::string story =
        "<ParagraphStyleRange><CharacterStyleRange><Content>Kept </Content>"
        "<Change Self=\"c1\" ChangeType=\"DeletedText\" UserName=\"Ed\"><Content>gone</Content><Br/></Change>"
        "<Change Self=\"c2\" ChangeType=\"InsertedText\" UserName=\"Ed\"><Content>new </Content></Change>"
        "</CharacterStyleRange>"
        "<CharacterStyleRange AppliedConditions=\"Condition/Draft\"><Content>draft "
        "</Content></CharacterStyleRange>"
        "<CharacterStyleRange AppliedConditions=\"Condition/Print Condition/Draft\"><Content>both "
        "</Content></CharacterStyleRange>"
        "<CharacterStyleRange AppliedConditions=\"Condition/Print\"><Content>print "
        "</Content></CharacterStyleRange>"
        "<HiddenText><ParagraphStyleRange><CharacterStyleRange><Content>hidden</Content><Br/>"
        "</CharacterStyleRange></ParagraphStyleRange></HiddenText>"
        "<CharacterStyleRange><Content>end</Content></CharacterStyleRange></ParagraphStyleRange>";
    auto document = read_idml(one_spread_package(kPage + frame("A", "u1", "n"), story,
                                                 "<Condition Self=\"Condition/Draft\" Name=\"Draft\" "
                                                 "Visible=\"false\"/><Condition Self=\"Condition/Print\" "
                                                 "Name=\"Print\" Visible=\"true\"/>"));
    ASSERT_TRUE(document);
    EXPECT_EQ(story_text_lines(document->stories.at(0)->blocks), "Kept new both print end");
}

// Grey text is a tint of black: a range's FillTint, or a Tint swatch of the Graphic part, gives its text or
// fill the colour at that share of ink, one swatch for each colour and tint, named after its colour.
TEST(IdmlReader, TintsOfAColourComeInAsSwatchesOfThatTint) {
    const std::string graphic = testing::wrapped(
        "Graphic",
        "<Color Self=\"Color/r\" Space=\"RGB\" ColorValue=\"255 128 0\" Name=\"Orange\"/>"
        "<Color Self=\"Color/s\" Model=\"Spot\" Space=\"CMYK\" ColorValue=\"0 100 0 0\" Name=\"Rubine\"/>"
        "<Tint Self=\"Tint/o40\" BaseColor=\"Color/r\" TintValue=\"40\" Name=\"$ID/\"/>"
        "<Tint Self=\"Tint/none\" BaseColor=\"Color/missing\" TintValue=\"40\"/>");
    const auto range = [](const std::string& attributes, const std::string& text) {
        return "<CharacterStyleRange " + attributes + "><Content>" + text +
               "</Content></CharacterStyleRange>";
    };
    const std::string story = "<ParagraphStyleRange>" + range("FillColor=\"Color/r\" FillTint=\"50\"", "a") +
                              range("FillColor=\"Color/r\" FillTint=\"50\" PointSize=\"9\"", "b") +
                              range("FillColor=\"Tint/o40\"", "c") +
                              range("FillColor=\"Color/s\" FillTint=\"25\"", "d") +
                              range("FillColor=\"Color/r\" FillTint=\"-1\"", "e") +
                              range("FillColor=\"Color/r\" FillTint=\"100\"", "f") +
                              range("FillColor=\"Tint/none\"", "g") + "</ParagraphStyleRange>";
    auto document = read_idml(one_spread_package(kPage + frame("A", "u1", "n"), story,
                                                 "<idPkg:Graphic src=\"Resources/Graphic.xml\"/>",
                                                 {{"Resources/Graphic.xml", graphic}}));
    ASSERT_TRUE(document);
    const auto swatch_of = [&](const model::Run& run) -> const Swatch* {
        if (!run.props->paint || *run.props->paint == 0) return nullptr;
        for (const Swatch& swatch : document->swatches.swatches)
            if (swatch.id + 1 == *run.props->paint) return &swatch;
        return nullptr;
    };
    const auto& runs = std::get<Para>(document->stories.at(0)->blocks.at(0)).runs;
    ASSERT_EQ(runs.size(), 7u);
    std::vector<std::string> names;
    for (const model::Run& run : runs) names.push_back(swatch_of(run) ? swatch_of(run)->name : "none");
    EXPECT_EQ(names, (std::vector<std::string>{"Orange 50%", "Orange 50%", "Orange 40%", "Rubine 25%",
                                               "Orange", "Orange", "none"}));
    EXPECT_EQ(swatch_of(runs[0]), swatch_of(runs[1]));
    // Towards paper: half of orange's ink, and 40 % of it.
    const std::vector<std::array<float, 3>> expected = {{1.0f, (1.0f + 128.0f / 255.0f) / 2, 0.5f},
                                                        {1.0f, 1.0f - 0.4f * 127.0f / 255.0f, 0.6f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Rgb rgb = std::get<Rgb>(std::get<Process>(swatch_of(runs[i * 2])->color));
        EXPECT_NEAR(rgb.r, expected[i][0], 1e-5);
        EXPECT_NEAR(rgb.g, expected[i][1], 1e-5);
        EXPECT_NEAR(rgb.b, expected[i][2], 1e-5);
    }
    EXPECT_FLOAT_EQ(std::get<Spot>(swatch_of(runs[3])->color).tint, 0.25f);
}

}  // namespace
}  // namespace layout::idml
