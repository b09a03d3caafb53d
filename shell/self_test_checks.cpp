#include "shell/self_test_checks.hpp"

#include "base/json_parse.hpp"
#include "doc_format/content.hpp"
#include "doc_format/read_document.hpp"
#include "layout/epub/epub_check.hpp"
#include "layout/epub/epub_content.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/export_links.hpp"
#include "pdf_engine/export_outline.hpp"
#include "pdf_engine/export_pictures.hpp"
#include "pdf_engine/export_text.hpp"
#include "shell/epub_comparison.hpp"
#include "shell/pdf_export.hpp"
#include "shell/self_test_book_marks.hpp"
#include "shell/self_test_outcomes.hpp"
#include "text_engine/font_collection.hpp"

namespace shell {

CheckOutcome check_save_and_open(const SelfTestDocument& document) {
    if (!document.state) return not_available();
    auto content = doc_format::write_content(*document.state, {});
    if (!content) return CheckOutcome::fail(content.error().to_string());
    auto parsed = base::json::parse(content->content);
    if (!parsed) return CheckOutcome::fail(parsed.error().to_string());
    auto read = doc_format::read_content(parsed->value, content->chunks);
    if (!read) return CheckOutcome::fail(read.error());
    if (!doc_format::eq_document(*read, *document.state)) return CheckOutcome::fail("opened differently");
    return CheckOutcome::pass();
}

namespace {

CheckOutcome outcome_of(const std::expected<void, std::string>& result) {
    return result ? CheckOutcome::pass() : CheckOutcome::fail(result.error());
}

// The fonts of the PDF, every character the composition placed in its text and every picture of its pages.
CheckOutcome text_outcome(const layout::model::Document& layout,
                          const std::vector<layout::compose::ComposedStory>& composition,
                          std::string_view pdf) {
    const CheckOutcome fonts = pdf_check_outcome(pdf, !layout.stories.empty());
    if (!fonts.passed) return fonts;
    if (auto text = pdf_engine::check_pdf_text(composition, pdf)) return CheckOutcome::fail(std::move(*text));
    if (auto pictures = pdf_engine::check_pdf_pictures(layout, composition, pdf))
        return CheckOutcome::fail(std::move(*pictures));
    return CheckOutcome::pass();
}

}  // namespace

CheckOutcome check_pdf(const SelfTestDocument& document) {
    if (!document.state) return not_available();
    const layout::model::Document& layout = document.state->layout;
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    const auto composition = layout::scene::export_job_context(context, "", layout);
    auto bytes = export_document_pdf(layout, composition, PdfExportRequest{}, "self-test.pdf");
    if (!bytes) return CheckOutcome::fail(bytes.error().value_or("no print profile"));
    if (CheckOutcome text = text_outcome(layout, composition, *bytes); !text.passed) return text;
    // The print shop's PDF/X-4 is made otherwise, its colours converted for the press: it holds the same
    // text, where a print profile is installed to make it.
    PdfExportRequest for_print;
    for_print.preset = PdfPreset::PrintShop;
    auto printed = export_document_pdf(layout, composition, for_print, "self-test.pdf");
    if (!printed && printed.error()) return CheckOutcome::fail("PDF/X-4: " + *printed.error());
    if (printed) {
        if (CheckOutcome text = text_outcome(layout, composition, *printed); !text.passed)
            return CheckOutcome::fail("PDF/X-4: " + text.message);
    }
    // The home preset leaves links out; the one for screens carries them.
    PdfExportRequest for_screens;
    for_screens.preset = PdfPreset::Screen;
    auto linked = export_document_pdf(layout, composition, for_screens, "self-test.pdf");
    if (!linked) return CheckOutcome::fail(linked.error().value_or("no print profile"));
    if (auto links = pdf_engine::check_pdf_links(layout, *linked))
        return CheckOutcome::fail(std::move(*links));
    if (auto outline = pdf_engine::check_pdf_outline(composition, layout, *linked))
        return CheckOutcome::fail(std::move(*outline));
    return CheckOutcome::pass();
}

CheckOutcome check_idml_round_trip(const SelfTestDocument& document) {
    if (!document.state) return not_available();
    return outcome_of(layout::idml::check_idml_round_trip(document.state->layout));
}

CheckOutcome check_epub(const SelfTestDocument& document) {
    if (!document.state) return not_available();
    const layout::model::Document& layout = document.state->layout;
    const layout::epub::PageTargets pages = layout::epub::page_targets(layout);
    // One date for the book and both comparisons, so that midnight does not part them.
    const layout::compose::CompositionJob job = layout::epub::epub_today_job();
    const auto book = layout::epub::check_epub_export(layout, pages, job);
    if (!book) return CheckOutcome::fail(book.error());
    if (auto read = compare_book(layout, *book, job); !read) return CheckOutcome::fail(read.error());
    return outcome_of(compare_book_marks(layout, pages, *book, job));
}

}  // namespace shell
