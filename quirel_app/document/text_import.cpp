#include "quirel_app/document/text_import.hpp"

#include <string_view>
#include <utility>

#include "base/try.hpp"
#include "docimport/docx_import.hpp"
#include "docimport/html_import.hpp"
#include "docimport/markdown_import.hpp"
#include "docimport/odt_import.hpp"
#include "docimport/plain_text.hpp"
#include "docimport/rtf_import.hpp"
#include "docimport/text_decoding.hpp"
#include "docimport/webarchive.hpp"
#include "layout/compose/autoflow.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/import_blocks.hpp"
#include "layout/model/import_swatches.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/threading.hpp"
#include "layout/samples/blank_document.hpp"
#include "layout/samples/default_swatches.hpp"
#include "quirel_app/document/bounded_read.hpp"
#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/document/import_nodes.hpp"
#include "quirel_app/document/open_refusal.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::document {

namespace {

namespace model = layout::model;
using docimport::ImportError;
using Bytes = std::vector<std::uint8_t>;
using Read = std::expected<docimport::ImportParagraphs, ImportError>;

constexpr double mm = 72.0 / 25.4;

model::Setup import_setup() {
    model::Setup setup;
    setup.width = 210.0 * mm;
    setup.height = 297.0 * mm;
    setup.margins = model::Margins::all(20.0 * mm);
    setup.columns = 1;
    setup.gutter = 12.0;
    setup.bleed = model::Insets::all(8.504);
    setup.slug = model::Insets::all(0.0);
    setup.baseline_grid = model::BaselineGrid{.start = 36.0, .increment = 12.0, .visible = false};
    setup.facing = false;
    setup.primary_text_frame = false;
    return setup;
}

std::string_view text_of(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string_view error_name(ImportError error) {
    switch (error) {
        case ImportError::Unsupported:
            return "Unsupported";
        case ImportError::Damaged:
            return "Damaged";
        case ImportError::TooLarge:
            return "TooLarge";
    }
    return "Damaged";
}

// An RTF file starts, after white space, with "{\rtf"; white space alone or anything else is no RTF.
Read read_rtf(const Bytes& bytes) {
    std::string_view text = text_of(bytes);
    const std::size_t start = text.find_first_not_of("\t\n\f\r ");
    if (start == std::string_view::npos || text.substr(start, 5) != "{\\rtf")
        return std::unexpected(ImportError::Damaged);
    return docimport::import_rtf(text);
}

Read run_reader(TextKind kind, Bytes bytes) {
    switch (kind) {
        case TextKind::Plain:
            return docimport::import_plain_text(docimport::decode_text_bytes(text_of(bytes)),
                                                docimport::ImportStyle::PlainText);
        case TextKind::Html:
            return docimport::import_html(text_of(bytes));
        case TextKind::Rtf:
        case TextKind::RtfPackage:
            return read_rtf(bytes);
        case TextKind::Markdown:
            return docimport::import_markdown(docimport::decode_text_bytes(text_of(bytes)));
        case TextKind::Docx:
            return docimport::import_docx(std::move(bytes));
        case TextKind::Odt:
            return docimport::import_odt(std::move(bytes));
        case TextKind::WebArchive:
            return docimport::import_webarchive(text_of(bytes));
    }
    return std::unexpected(ImportError::Unsupported);
}

doc::OpenErrorKind refused(ImportError error) {
    log_document_info(std::string("a text file was refused: ") + std::string(error_name(error)));
    return doc::OpenErrorKind::damaged();
}

}  // namespace

std::expected<ImportedText, doc::OpenErrorKind> import_text_document(const model::Document& document,
                                                                     const std::filesystem::path& path,
                                                                     double frame_width) {
    const auto kind = text_kind(path);
    if (!kind) return std::unexpected(doc::OpenErrorKind::unsupported());
    // Anything amiss with the "TXT.rtf" inside an RTF package folder makes the package damaged.
    BASE_TRY_INTO(bytes, *kind == TextKind::RtfPackage
                             ? read_bounded_file<std::uint8_t>(path / "TXT.rtf", text_size_limit(*kind),
                                                               doc::OpenErrorKind::damaged())
                             : read_bounded_file<std::uint8_t>(path, text_size_limit(*kind)));
    // A file that grew past its limit since its size was looked at.
    if (bytes->size() > text_size_limit(*kind)) return std::unexpected(refused(ImportError::TooLarge));

    auto read = run_reader(*kind, std::move(*bytes));
    if (!read) return std::unexpected(refused(read.error()));

    ImportedText out;
    out.title = std::move(read->title);
    model::ImportResult result;
    model::ParaStart pending = model::ParaStart::Anywhere;
    model::import_blocks(document, import_nodes(read->blocks), pending, result, 0, frame_width);
    if (result.blocks.empty()) result.blocks.emplace_back(model::Para{});
    out.blocks = std::move(result.blocks);
    out.pictures = std::move(result.pictures);
    out.swatches = std::move(result.swatches);
    return out;
}

std::expected<model::Document, doc::OpenErrorKind> build_text_document(
    const std::filesystem::path& path, std::string shown_name, layout::compose::LayoutContext* context) {
    model::Document document = model::default_styles(import_setup());
    layout::samples::default_swatches(document);
    const model::Rect box = layout::samples::first_page_frame_box(document);

    BASE_TRY_INTO(imported, import_text_document(document, path, box.x1 - box.x0));
    if (imported->title) document.info.title = std::move(*imported->title);
    model::add_import_swatches(document.swatches, std::move(imported->swatches));

    const auto frame_id = model::add_page_text_frame(document, 0, box, std::move(imported->blocks));
    if (!frame_id) return std::unexpected(doc::OpenErrorKind::damaged());
    const model::Item* frame = model::find_layout_item_mut(document, *frame_id);
    const auto* text_frame = frame != nullptr ? std::get_if<model::TextFrame>(&frame->kind) : nullptr;
    if (text_frame != nullptr) {
        const model::Id story = text_frame->story;  // the frame moves as pages are added
        std::optional<layout::compose::LayoutContext> own;
        if (context == nullptr) context = &own.emplace(text_engine::scan_system_fonts());
        const layout::compose::CompositionJob job{.file_name = std::move(shown_name),
                                                  .date = layout::compose::today_utc()};
        // Past the pages one call may add, the rest of the story stays overset.
        (void)layout::compose::autoflow(document, story, *context, job);
    }
    return document;
}

}  // namespace quirel_app::document
