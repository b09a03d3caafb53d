#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_shown_words.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/designed_document.hpp"
#include "layout/idml/tests/idml_fixture.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;

// Runs `change` on every paragraph of the story whose text holds `text`, cells' too.
void change_paragraph(Document& document, Id story, std::string_view text,
                      const std::function<void(Para&)>& change) {
    BlockList& blocks = find_story_mut(document, story)->blocks;
    const auto visit = [&](Para& para) {
        if (paragraph_text(para).find(text) != std::string::npos) change(para);
    };
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        Block block = blocks[b];
        if (auto* para = std::get_if<Para>(&block)) {
            visit(*para);
        } else {
            for (Cell& cell : std::get<Table>(block).cells)
                for (Para& para : cell.paragraphs) visit(para);
        }
        blocks.make_mut(b) = std::move(block);
    }
}

// The same in the first story.
void change_paragraph(Document& document, std::string_view text, const std::function<void(Para&)>& change) {
    change_paragraph(document, document.stories[0]->id, text, change);
}

// The document without what an IDML file has no place for: cross-references, other page numbers than
// the page's own and text variables (written as their words), letter spacing, a paragraph's default tab
// stops and the cost of a hyphen.
Document without_what_idml_lacks(Document document) {
    for (std::size_t s = 0; s < document.stories.size(); ++s) {
        const Id story = document.stories[s]->id;
        change_paragraph(document, story, "", [](Para& para) {
            std::erase_if(para.runs, [](const Run& run) { return written_as_shown(run); });
            if (para.props->spacing) para.props->spacing->letter_min = para.props->spacing->letter_max = 0.0f;
            para.props->default_tab.reset();
            if (para.props->hyphenation) para.props->hyphenation->penalty = 50.0f;
        });
    }
    return document;
}

Document idml_document() {
    return without_what_idml_lacks(testing::whole_document());
}

Run& run_of(Para& para, std::string_view text) {
    for (Run& run : para.runs)
        if (run.text == text) return run;
    return para.runs.front();
}

TEST(IdmlWholeDocument, ComesBackWithEveryListLinkAnchorFormatAndCharacter) {
    const auto kept = check_idml_round_trip(idml_document());
    EXPECT_TRUE(kept.has_value()) << kept.error();
}

// What the file cannot carry fails the check, and so does each format it carries when it is lost.
TEST(IdmlWholeDocument, TheCheckNamesEachLoss) {
    const struct {
        std::string_view paragraph;
        std::function<void(Para&)> change;
        std::string_view said;
    } kept_out[] = {
        {"Read",
         [](Para& p) {
             p.runs.insert(p.runs.begin() + 1,
                           testing::special_run(CrossRef{Anchor{"start"}, "{text}", "?"}));
         },
         "the cross-reference \"Read the site"},
        // A feature the file has no switch for, and one of the two a figure style turns.
        {"serif",
         [](Para& p) {
             run_of(p, "feature").props->features = std::vector<Feature>{{make_tag("smcp"), 1}};
         },
         "the character format of \"feature\" in paragraph 14"},
        {"serif",
         [](Para& p) {
             run_of(p, "feature").props->features = std::vector<Feature>{{make_tag("onum"), 1}};
         },
         "the character format of \"feature\" in paragraph 14"},
        {"loose", [](Para& p) { p.props->spacing->letter_max = 0.1f; },
         "the paragraph format of paragraph 25"},
        {"a\ttab", [](Para& p) { p.props->default_tab = 24.0f; }, "the paragraph format of paragraph 21"},
        {"hyphenated", [](Para& p) { p.props->hyphenation->penalty = 0.0f; },
         "the paragraph format of paragraph 22"},
    };
    for (const auto& c : kept_out) {
        SCOPED_TRACE(c.said);
        Document document = idml_document();
        change_paragraph(document, c.paragraph, c.change);
        const auto check = check_idml_round_trip(document);
        ASSERT_FALSE(check.has_value());
        EXPECT_TRUE(check.error().starts_with(c.said)) << check.error();
    }
    const struct {
        std::string_view paragraph;
        std::function<void(Para&)> lose;
        std::string_view said;
    } lost[] = {
        {"Read", [](Para& p) { p.runs.erase(p.runs.begin()); }, "the text of paragraph 2"},
        {"serif", [](Para& p) { run_of(p, "unkerned").props->kerning.reset(); },
         "the character format of \"unkerned\" in paragraph 14"},
        {"serif", [](Para& p) { run_of(p, "ffi").props->ligatures.reset(); },
         "the character format of \"ffi\" in paragraph 14"},
        {"serif", [](Para& p) { run_of(p, "feature").props->features.reset(); },
         "the character format of \"feature\" in paragraph 14"},
        {"serif",
         [](Para& p) {
             std::erase(*run_of(p, "feature").props->features, Feature{make_tag("ss02"), 1});
         },
         "the character format of \"feature\" in paragraph 14"},
        {"serif", [](Para& p) { run_of(p, "wide").props->h_scale.reset(); },
         "the character format of \"wide\" in paragraph 14"},
        {"serif", [](Para& p) { run_of(p, "tall").props->v_scale.reset(); },
         "the character format of \"tall\" in paragraph 14"},
        {"serif", [](Para& p) { run_of(p, "kept together").props->no_break.reset(); },
         "the character format of \"kept together\" in paragraph 14"},
        {"loose", [](Para& p) { p.props->spacing.reset(); }, "the paragraph format of paragraph 25"},
        {"single line", [](Para& p) { p.props->composer.reset(); }, "the paragraph format of paragraph 26"},
        {"\u05E2", [](Para& p) { p.props->direction.reset(); }, "the paragraph format of paragraph 27"},
        {"on a new page", [](Para& p) { p.start = ParaStart::Anywhere; },
         "the paragraph format of paragraph 30"},
    };
    const Document document = idml_document();
    for (const auto& c : lost) {
        SCOPED_TRACE(c.said);
        Document back = document;
        change_paragraph(back, c.paragraph, c.lose);
        const auto compared = compare_idml_round_trip(document, back);
        ASSERT_FALSE(compared.has_value());
        EXPECT_TRUE(compared.error().starts_with(c.said)) << compared.error();
    }
}

// A frame's link and a table's header and footer rows come back, and the check names each when lost.
TEST(IdmlWholeDocument, TheCheckNamesALostFrameLinkOrRepeatedRows) {
    Document document = idml_document();
    document.pages.make_mut(0).items.make_mut().back().link = Link{UrlLink{"https://example.org/frame"}};
    const auto kept = check_idml_round_trip(document);
    EXPECT_TRUE(kept.has_value()) << kept.error();
    // The first table of the story, the spanned one.
    const auto table = [](Document& of) -> Table& {
        const BlockList& blocks = of.stories[0]->blocks;
        std::size_t b = 0;
        while (!std::holds_alternative<Table>(blocks[b])) ++b;
        return std::get<Table>(of.stories.make_mut(0).make_mut().blocks.make_mut(b));
    };
    const struct {
        std::function<void(Document&)> lose;
        std::string_view said;
    } lost[] = {
        {[](Document& back) { back.pages.make_mut(0).items.make_mut().back().link.reset(); },
         "the link of item 1 of page 1 (https://example.org/frame) came back as nowhere"},
        {[&](Document& back) { table(back).header_rows = 0; },
         "the tables (table 4x3, 1 header rows, 1 footer rows, table 60x2, 1 header rows) came back as table "
         "4x3, 1 footer rows, table 60x2, 1 header rows"},
        {[&](Document& back) { table(back).footer_rows = 0; },
         "the tables (table 4x3, 1 header rows, 1 footer rows, table 60x2, 1 header rows) came back as table "
         "4x3, 1 header rows, table 60x2, 1 header rows"},
    };
    for (const auto& c : lost) EXPECT_EQ(testing::loss_said(document, c.lose), c.said);
}

// The designed document, its title and author, its layers, the look of its items, styles based on styles
// and filled and stroked cells, comes back; the check fails naming each of them when the file loses it.
TEST(IdmlWholeDocument, TheCheckNamesWhatTheFileLostOfItsDesign) {
    const Document document = without_what_idml_lacks(testing::designed_document());
    const auto kept = check_idml_round_trip(document);
    EXPECT_TRUE(kept.has_value()) << kept.error();
    const ShownWords shown = idml_shown_words(document);
    const auto written = testing::parts_of(write_idml(document, shown).value());
    const struct {
        std::string_view part;
        std::string_view from;
        std::string_view to;
        std::string_view said;
    } lost[] = {
        {"Spreads/Spread_sp0.xml", " ItemLayer=\"l7\"", "",
         "the layer of item 2 of page 1 (Art) came back as Layer 1"},
        {"designmap.xml", "Printable=\"false\"", "Printable=\"true\"",
         "the layers (Layer 1, Art in #e2574c, Notes, not printing) came back as Layer 1, Art in #e2574c, "
         "Notes"},
        {"designmap.xml",
         "<Layer Self=\"l7\" Name=\"Art\" Visible=\"true\" Locked=\"false\" Printable=\"true\"><Properties>"
         "<LayerColor type=\"list\"><ListItem type=\"double\">226</ListItem><ListItem "
         "type=\"double\">87</ListItem><ListItem "
         "type=\"double\">76</ListItem></LayerColor></Properties></Layer>",
         "",
         "the layers (Layer 1, Art in #e2574c, Notes, not printing) came back as Layer 1, Notes, not "
         "printing"},
        {"designmap.xml",
         "<ListItem type=\"double\">226</ListItem><ListItem type=\"double\">87</ListItem><ListItem "
         "type=\"double\">76</ListItem>",
         "",
         "the layers (Layer 1, Art in #e2574c, Notes, not printing) came back as Layer 1, Art, Notes, not "
         "printing"},
        {"Spreads/Spread_sp0.xml", " FillTint=\"50\"", "",
         "the look of item 2 of page 1 (filled with Teal R=0 G=128 B=128 at 0.5, stroked 3 dotted with Gold"},
        {"Spreads/Spread_sp0.xml", "StrokeType=\"StrokeStyle/$ID/Dotted\"",
         "StrokeType=\"StrokeStyle/$ID/Solid\"", "the look of item 2 of page 1"},
        {"Spreads/Spread_sp0.xml", "<BlendingSetting Opacity=\"70\"/>", "", "the look of item 2 of page 1"},
        {"Spreads/Spread_sp0.xml", "TextColumnCount=\"1\"", "TextColumnCount=\"2\"",
         "the look of item 1 of page 1 (1 column 12 apart, from the top) came back as 2 columns 12 apart"},
        {"Spreads/Spread_sp1.xml",
         "<FrameFittingOption AutoFit=\"true\" FittingOnEmptyFrame=\"FillProportionally\"/>", "",
         "the look of item 2 of page 2 (its picture filling its frame) came back as its picture placed by "
         "hand"},
        {"META-INF/metadata.xml", "The Made Book", "",
         "the title, author and language (\"The Made Book\" by \"A. Writer\" in \"\") came back as \"\" by "
         "\"A. "
         "Writer\" in \"\""},
        {"Resources/Styles.xml", "Justification=\"CenterAlign\" DropCapLines=\"0\" DropCapCharacters=\"0\"",
         "Justification=\"CenterAlign\"", "the paragraph format of paragraph 38"},
        {"Stories/Story_st3.xml", " FillColor=\"Color/s11\" FillTint=\"60\"", "",
         "paragraph 1 of cell 1:0 spanning 2 by 1 filled with Gold"},
        {"Stories/Story_st3.xml", " TopEdgeStrokeWeight=\"2\"", " TopEdgeStrokeWeight=\"1\"",
         "paragraph 1 of cell 0:1 spanning 1 by 2, stroked 2 with Teal"},
        {"Stories/Story_st3.xml", " VerticalJustification=\"CenterAlign\"", "",
         "paragraph 1 of cell 0:1 spanning 1 by 2, stroked 2 with Teal R=0 G=128 B=128 at 1, centred of "
         "table 1 "
         "came back as"},
    };
    for (const auto& c : lost) {
        SCOPED_TRACE(c.from);
        auto parts = written;
        for (auto& [name, text] : parts) {
            if (name != c.part) continue;
            const std::size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.from.size(), c.to);
        }
        const auto back = read_idml(testing::zip_of(parts));
        ASSERT_TRUE(back.has_value());
        const auto compared = compare_idml_round_trip(document, *back, shown);
        ASSERT_FALSE(compared.has_value());
        EXPECT_TRUE(compared.error().starts_with(c.said)) << compared.error();
    }
}

}  // namespace
}  // namespace layout::idml
