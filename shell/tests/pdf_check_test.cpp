#include "pdf_engine/export_links.hpp"
#include "pdf_engine/export_text.hpp"

#include <gtest/gtest.h>

#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/default_document.hpp"
#include "layout/scene/export_job_context.hpp"
#include "shell/pdf_export.hpp"
#include "shell/self_test_checks.hpp"
#include "text_engine/font_collection.hpp"

namespace shell {
namespace {

using namespace layout::model;
using layout::idml::testing::place_story;
using layout::idml::testing::text_run;

Run linked(std::string text, Link link) {
    Run run = text_run(std::move(text));
    run.link = std::move(link);
    return run;
}

// Two pages, the first with words linked to an address and to the second page, a table and a note.
Document linked_document() {
    Document document = default_styles(Setup{});
    Para para;
    para.runs = {text_run("See "), linked("our site", Link{UrlLink{"https://example.org/a"}}),
                 text_run(" or "), linked("the next page", Link{PageLink{1}})};
    Story story;
    story.id = take_id(document);
    Cell cell;
    cell.paragraphs = {Para{}};
    cell.paragraphs[0].runs = {text_run("Cellar")};
    Table table;
    table.columns = {100};
    table.rows = {20};
    table.cells = {cell};
    Para noted;
    Run note;
    note.special = RunSpecial{Footnote{"Below."}};
    noted.runs = {text_run("Noted"), note};
    story.blocks = BlockList(std::vector<Block>{para, table, noted});
    place_story(document, std::move(story), {36, 36, 400, 200});
    document.pages.push_back(Page{});
    return document;
}

TEST(PdfLinksCheck, EveryLinkHasItsAnnotation) {
    const Document document = linked_document();
    const CheckOutcome outcome = check_pdf({"links", doc_format::document_from_layout(document)});
    EXPECT_TRUE(outcome.passed) << outcome.message;

    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    const auto composition = layout::scene::export_job_context(context, "", document);
    PdfExportRequest for_screens;
    for_screens.preset = PdfPreset::Screen;
    const auto pdf = export_document_pdf(document, composition, for_screens, "links.pdf");
    ASSERT_TRUE(pdf.has_value());
    // Edits of the same length, which leave every object where the file's table says it is.
    struct Case {
        std::pair<std::string_view, std::string_view> edit;
        std::string_view sentence;
    };
    const Case cases[] = {
        {{"/Link", "/Lonk"}, "the link to https://example.org/a is missing"},
        {{"example.org/a", "example.org/b"},
         "page 1 links to https://example.org/b, where nothing of the document does"},
        {{"/GoTo", "/GoTa"}, "a link on page 1 leads nowhere"},
    };
    for (const Case& c : cases) {
        std::string changed = *pdf;
        const std::size_t at = changed.find(c.edit.first);
        ASSERT_NE(at, std::string::npos) << c.edit.first;
        changed.replace(at, c.edit.first.size(), c.edit.second);
        EXPECT_EQ(pdf_engine::check_pdf_links(document, changed), std::optional<std::string>(c.sentence))
            << c.edit.first;
    }
    Document unlinked = document;
    std::get<Para>(find_story_mut(unlinked, unlinked.stories.front()->id)->blocks.make_mut(0))
        .runs[3]
        .link.reset();
    EXPECT_EQ(pdf_engine::check_pdf_links(unlinked, *pdf),
              std::optional<std::string>("page 1 links to page 2, where nothing of the document does"));
}

// The composition of the exported PDF with one line's text changed, as if the PDF had lost characters
// of it.
TEST(PdfTextCheck, EveryPlacedCharacterIsInThePdfsText) {
    const Document document = linked_document();
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    const auto composition = layout::scene::export_job_context(context, "", document);
    const auto pdf = export_document_pdf(document, composition, PdfExportRequest{}, "text.pdf");
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdf_engine::check_pdf_text(composition, *pdf), std::nullopt);
    // A font without its map of characters, the file's objects left where they were.
    std::string unmapped = *pdf;
    unmapped.replace(unmapped.find("/ToUnicode"), 10, "/ToUnicodX");
    EXPECT_EQ(pdf_engine::check_pdf_text(composition, unmapped),
              std::optional<std::string>("the PDF's text holds 0 of the 1 \"S\" placed, first in the line "
                                         "\"See our site or the next page\" of story 1"));
    struct Case {
        std::string_view text;  // of the same length as the line's
        std::string_view sentence;
    };
    const Case cases[] = {
        {"Zee our site or the next page",
         "the PDF's text holds 0 of the 1 \"Z\" placed, first in the line \"Zee our site or the next page\" "
         "of story 1"},
        {"See our site or the next pagg",
         "the PDF's text holds 1 of the 2 \"g\" placed, first in the line \"See our site or the next pagg\" "
         "of story "
         "1"},
    };
    auto in_cell = composition;
    ASSERT_EQ(in_cell[0].table_layouts.size(), 1u);
    in_cell[0].table_layouts[0].cells[0].texts[0] = "Cellaz";
    EXPECT_EQ(pdf_engine::check_pdf_text(in_cell, *pdf),
              std::optional<std::string>(
                  "the PDF's text holds 0 of the 1 \"z\" placed, first in the line \"Cellaz\" of story 1"));
    for (const Case& c : cases) {
        auto changed = composition;
        ASSERT_EQ(*changed[0].texts[0], "See our site or the next page");
        changed[0].texts.make_mut(0) = std::make_shared<const std::string>(c.text);
        EXPECT_EQ(pdf_engine::check_pdf_text(changed, *pdf), std::optional<std::string>(c.sentence))
            << c.text;
    }
}

}  // namespace
}  // namespace shell
