#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doc/open_error.hpp"
#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::document {

// A text document read for one story.
struct ImportedText {
    layout::model::BlockList blocks;                                         // never empty
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> pictures;  // in document order
    std::optional<std::string> title;
    std::vector<layout::model::Swatch> swatches;  // the colours the blocks name that the document lacks
};

// Reads a text document within its kind's size limit into blocks styled for `document`, tables filling
// `frame_width` points; the swatches are to go into that document with the blocks. A reader's refusal is
// logged with its kind and becomes `Damaged`.
std::expected<ImportedText, doc::OpenErrorKind> import_text_document(const layout::model::Document& document,
                                                                     const std::filesystem::path& path,
                                                                     double frame_width);

// A new A4 document holding the text document's story in a frame on the first page, flowed onto as many
// added pages as it needs, composed as a document named `shown_name` is. The pictures found are not kept.
// The flow is composed with `context` when given: it then holds the composition of the document as built,
// which the document's first layout takes over instead of composing it all again.
std::expected<layout::model::Document, doc::OpenErrorKind> build_text_document(
    const std::filesystem::path& path, std::string shown_name = {},
    layout::compose::LayoutContext* context = nullptr);

}  // namespace quirel_app::document
