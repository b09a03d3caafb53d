#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/read_document.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/model/swatch_label.hpp"
#include "quirel_app/document/tests/fixtures.hpp"
#include "quirel_app/document/text_import.hpp"

namespace quirel_app::document {
namespace {

using namespace fixtures;
using doc::fixtures::make_zip;
namespace model = layout::model;

// A red and a blue word in a paragraph, and a table whose grey header cell holds a word in white.
const std::string kColouredDocx =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
    R"(<w:p><w:r><w:t xml:space="preserve">A </w:t></w:r><w:r><w:rPr><w:color w:val="C00000"/></w:rPr>)"
    R"(<w:t>red</w:t></w:r><w:r><w:t xml:space="preserve"> and a </w:t></w:r><w:r><w:rPr>)"
    R"(<w:color w:val="1F4E79"/></w:rPr><w:t>blue</w:t></w:r><w:r><w:t xml:space="preserve"> word.</w:t>)"
    R"(</w:r></w:p><w:tbl><w:tr><w:tc><w:tcPr><w:shd w:val="clear" w:color="auto" w:fill="595959"/>)"
    R"(</w:tcPr><w:p><w:r><w:rPr><w:b/><w:color w:val="FFFFFF"/></w:rPr><w:t>Head</w:t></w:r></w:p>)"
    R"(</w:tc><w:tc><w:p><w:r><w:t>plain</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
    R"(<w:p><w:r><w:rPr><w:color w:val="C00000"/></w:rPr><w:t>red again</w:t></w:r></w:p></w:body></w:document>)";

std::string colour_name(const model::Document& document, const model::ColorRef& colour) {
    model::Swatch shown;
    shown.color = model::resolve_swatch_color(document.swatches, colour);
    return model::swatch_label(shown);
}

void describe_paragraph(const model::Document& document, const model::Para& para,
                        std::vector<std::string>& out) {
    for (const model::Run& run : para.runs) {
        const std::uint32_t paint = run.props->paint.value_or(0);
        out.push_back(run.text +
                      (paint == 0 ? "" : " in " + colour_name(document, model::SwatchRef{paint - 1})));
    }
}

// Each run's text with its colour, and each cell's fill, in story order.
std::vector<std::string> colours_of(const model::Document& document) {
    std::vector<std::string> out;
    for (const auto& story : document.stories) {
        for (const model::Block& block : story->blocks) {
            if (const auto* para = std::get_if<model::Para>(&block)) {
                describe_paragraph(document, *para, out);
                continue;
            }
            for (const model::Cell& cell : std::get<model::Table>(block).cells) {
                const auto* fill = cell.props.fill ? std::get_if<model::Solid>(&*cell.props.fill) : nullptr;
                out.push_back("cell" + (fill ? " filled with " + colour_name(document, fill->color) : ""));
                for (const model::Para& para : cell.paragraphs) describe_paragraph(document, para, out);
            }
        }
    }
    return out;
}

// A Word file's coloured words and shaded cell open in their colours, held by swatches of the document,
// and keep them through our own file and through IDML.
TEST(ColourImport, WordColoursStayThroughOurFileAndIdml) {
    TempDir dir;
    write_bytes(dir / "colours.docx", make_zip({{"word/document.xml", kColouredDocx}}));
    const auto document = build_text_document(dir / "colours.docx");
    ASSERT_TRUE(document.has_value()) << document.error().debug_string();
    const std::vector<std::string> expected = {"A ",
                                               "red in R=192 G=0 B=0",
                                               " and a ",
                                               "blue in R=31 G=78 B=121",
                                               " word.",
                                               "cell filled with R=89 G=89 B=89",
                                               "Head in R=255 G=255 B=255",
                                               "cell",
                                               "plain",
                                               "red again in R=192 G=0 B=0"};
    EXPECT_EQ(colours_of(*document), expected);
    // One swatch a colour, after the standard nine.
    ASSERT_EQ(document->swatches.swatches.size(), 13u);
    for (std::size_t i = 9; i < 13; ++i) {
        EXPECT_EQ(document->swatches.swatches[i].id, i);
        EXPECT_EQ(document->swatches.swatches[i].name, "");
    }

    std::string json;
    ASSERT_TRUE(doc_format::write_document_json(*document, json).has_value());
    const auto parsed = base::json::parse(json);
    ASSERT_TRUE(parsed.has_value());
    const auto reopened = doc_format::document_from_json_value(parsed->value);
    ASSERT_TRUE(reopened.has_value()) << reopened.error();
    EXPECT_EQ(colours_of(*reopened), expected);
    EXPECT_EQ(reopened->swatches, document->swatches);

    auto idml = layout::idml::write_idml(*document);
    ASSERT_TRUE(idml.has_value());
    const auto back = layout::idml::read_idml(std::move(*idml));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(colours_of(*back), expected);
    const auto check = layout::idml::check_idml_round_trip(*document);
    EXPECT_TRUE(check.has_value()) << check.error();
}

}  // namespace
}  // namespace quirel_app::document
