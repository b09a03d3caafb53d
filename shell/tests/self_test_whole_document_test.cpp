#include <gtest/gtest.h>

#include "doc/journal.hpp"
#include "doc/journal_restore.hpp"
#include "doc_format/content.hpp"
#include "doc_format/read_document.hpp"
#include "layout/idml/tests/designed_document.hpp"
#include "shell/self_test_checks.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

// A document holding every list, link, anchor, cross-reference, note, spanned table, format and kind of
// character comes back equal from its saved content and from the autosave journal made of it.
TEST(WholeDocument, ComesBackEqualSavedAndFromTheJournal) {
    const doc_format::DocumentState state =
        doc_format::document_from_layout(layout::idml::testing::whole_document());
    auto content = doc_format::write_content(state, {});
    ASSERT_TRUE(content.has_value()) << content.error().to_string();
    auto contents = doc::package_contents_from(*content);
    ASSERT_TRUE(contents.has_value());

    auto saved = doc_format::read_content(contents->document, contents->chunks);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_TRUE(doc_format::eq_document(*saved, state));

    testing::TempFolder dir;
    auto journal = doc::open_journal_dir(dir.path(), 1);
    ASSERT_TRUE(journal.has_value());
    ASSERT_TRUE(doc::write_journal(*journal, *contents).has_value());
    auto recovered = doc::read_journal(journal->folder);
    ASSERT_TRUE(recovered.has_value()) << recovered.error().to_string();
    auto reopened = doc_format::read_content(recovered->contents.document, recovered->contents.chunks);
    ASSERT_TRUE(reopened.has_value()) << reopened.error();
    EXPECT_TRUE(doc_format::eq_document(*reopened, state));
}

// The self-test's checks of each export on that document, and on the designed one with its styles,
// colours, cells, templates, sections, layers, pictures and text variables: its PDFs, screen and print
// shop, and its book keep all of it; its IDML file, which has no place for a cross-reference, is said to
// keep only its words.
TEST(WholeDocument, EachExportCheckSeesAllOfIt) {
    for (const auto& [name, made] : {std::pair{"whole", layout::idml::testing::whole_document()},
                                     std::pair{"designed", layout::idml::testing::designed_document()}}) {
        SCOPED_TRACE(name);
        const SelfTestDocument document{name, doc_format::document_from_layout(made)};
        const CheckOutcome pdf = check_pdf(document);
        EXPECT_TRUE(pdf.passed) << pdf.message;
        const CheckOutcome epub = check_epub(document);
        EXPECT_TRUE(epub.passed) << epub.message;
        const CheckOutcome idml = check_idml_round_trip(document);
        EXPECT_FALSE(idml.passed);
        EXPECT_EQ(idml.message,
                  "the cross-reference \"\"Read the site, write or see page two an...\" in paragraph 2 came "
                  "back as text");
    }
}

}  // namespace
}  // namespace shell
