#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "layout/compose/document_composition.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::document {
namespace {

namespace model = layout::model;

// Where a list paragraph's lines show: the first line's label, the text after the label's tab, and the
// start of the second line, in points from the frame's left.
struct ListPlace {
    float label = 0;
    float text = 0;
    float second_line = 0;
    friend bool operator==(const ListPlace&, const ListPlace&) = default;
    friend void PrintTo(const ListPlace& p, std::ostream* out) {
        *out << "label " << p.label << ", text " << p.text << ", second line " << p.second_line;
    }
};

constexpr std::uint32_t kLabelBytes = 4;

std::vector<ListPlace> list_places(const model::Document& document) {
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    const auto composed = layout::compose::compose_document(context, document, {"list.idml", {}});
    std::vector<ListPlace> out;
    const auto& lines = composed.at(0).lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i].line;
        if (i > 0 && lines[i - 1].block == lines[i].block) continue;
        ListPlace place;
        bool text_found = false;
        for (const auto& run : line.glyph_runs) {
            for (std::size_t g = 0; g < run.glyphs.size(); ++g) {
                const auto glyph = run.glyphs[g];
                if (g == 0 && &run == &line.glyph_runs.front()) place.label = glyph.x;
                // The label is a bullet of three bytes and a tab.
                if (!text_found && glyph.cluster >= kLabelBytes) {
                    place.text = glyph.x;
                    text_found = true;
                }
            }
        }
        if (i + 1 < lines.size() && lines[i + 1].block == lines[i].block) {
            const auto& next = lines[i + 1].line.glyph_runs.front();
            place.second_line = next.glyphs[0].x;
        }
        out.push_back(place);
    }
    return out;
}

const std::string kSpread =
    "<Page Self=\"p1\" GeometricBounds=\"0 0 792 612\"/><TextFrame Self=\"f\" ParentStory=\"u1\" "
    "PreviousTextFrame=\"n\"><Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
    "<PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"0 400\"/><PathPointType Anchor=\"300 400\"/>"
    "<PathPointType Anchor=\"300 0\"/></PathPointArray></GeometryPathType></PathGeometry></Properties>"
    "</TextFrame>";

std::string item(const std::string& attributes, const std::string& properties) {
    return "<ParagraphStyleRange" + attributes + "><Properties>" + properties +
           "</Properties><CharacterStyleRange><Content>Words enough to run past the end of the first line "
           "and on to a second one</Content><Br/></CharacterStyleRange></ParagraphStyleRange>";
}

std::string tab_at(int position) {
    return "<TabList type=\"list\"><ListItem type=\"record\"><Alignment type=\"enumeration\">LeftAlign"
           "</Alignment><Position type=\"unit\">" +
           std::to_string(position) + "</Position></ListItem></TabList>";
}

// Bulleted and numbered paragraphs of another program show their label at the first line's start, their
// text at the tab position or else at the left indent, and their other lines at the left indent, as the
// file's indents say; written as IDML and read again they show there still.
TEST(IdmlListIndents, ListsShowWhereTheFileIndentsThem) {
    const std::string bullet =
        "<BulletChar BulletCharacterType=\"UnicodeOnly\" BulletCharacterValue=\"8226\"/>";
    const std::string story =
        item(" BulletsAndNumberingListType=\"BulletList\" LeftIndent=\"36\" FirstLineIndent=\"-18\"",
             bullet) +
        item(
            " BulletsAndNumberingListType=\"BulletList\" NumberingLevel=\"3\" LeftIndent=\"72\" "
            "FirstLineIndent=\"-24\"",
            bullet) +
        item(" BulletsAndNumberingListType=\"BulletList\" LeftIndent=\"40\" FirstLineIndent=\"-40\"",
             bullet + tab_at(20));
    const auto document = layout::idml::read_idml(layout::idml::testing::one_spread_package(kSpread, story));
    ASSERT_TRUE(document.has_value());
    const std::vector<ListPlace> expected = {{18, 36, 36}, {48, 72, 72}, {0, 20, 40}};
    std::vector<ListPlace> places = list_places(*document);
    ASSERT_GE(places.size(), expected.size());
    places.resize(expected.size());
    EXPECT_EQ(places, expected);

    auto written = layout::idml::write_idml(*document);
    ASSERT_TRUE(written.has_value());
    const auto back = layout::idml::read_idml(std::move(*written));
    ASSERT_TRUE(back.has_value());
    std::vector<ListPlace> places_back = list_places(*back);
    ASSERT_GE(places_back.size(), expected.size());
    places_back.resize(expected.size());
    EXPECT_EQ(places_back, expected);
    const auto check = layout::idml::check_idml_round_trip(*document);
    EXPECT_TRUE(check.has_value()) << check.error();
}

// Our own list, stepped in by its level, goes into IDML as the indents that place it there.
TEST(IdmlListIndents, OurListsAreWrittenWithTheIndentsTheyShow) {
    const auto read = layout::idml::read_idml(layout::idml::testing::one_spread_package(
        kSpread,
        "<ParagraphStyleRange><CharacterStyleRange><Content>x</Content></CharacterStyleRange>"
        "</ParagraphStyleRange>"));
    ASSERT_TRUE(read.has_value());
    model::Document document = *read;
    model::Story& story = document.stories.make_mut(0).make_mut();
    model::Para para = std::get<model::Para>(story.blocks[0]);
    para.runs.front().text = "Words enough to run past the end of the first line and on to a second one";
    para.list = std::optional<model::List>(model::List{model::Bullet{U'\u2022'}, 1, 14.0});
    para.props->indent_left = 10.0f;
    story.blocks.make_mut(0) = para;
    const std::vector<ListPlace> expected = {{24, 38, 38}};
    std::vector<ListPlace> places = list_places(document);
    places.resize(1);
    EXPECT_EQ(places, expected);

    auto written = layout::idml::write_idml(document);
    ASSERT_TRUE(written.has_value());
    bool found = false;
    for (const auto& [name, text] : layout::idml::testing::parts_of(*written)) {
        if (name.starts_with("Stories/") &&
            text.find("LeftIndent=\"38\" FirstLineIndent=\"-14\"") != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found);
    const auto back = layout::idml::read_idml(std::move(*written));
    ASSERT_TRUE(back.has_value());
    std::vector<ListPlace> places_back = list_places(*back);
    places_back.resize(1);
    EXPECT_EQ(places_back, expected);
}

}  // namespace
}  // namespace quirel_app::document
