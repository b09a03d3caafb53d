#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doc/open_error.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::document {

// A text document read for one story.
struct ImportedText {
    layout::model::BlockList blocks;                                         // never empty
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> pictures;  // in document order
    std::optional<std::string> title;
};

// Reads a text document within its kind's size limit into blocks styled for `document`, tables filling
// `frame_width` points. A reader's refusal is logged with its kind and becomes `Damaged`.
std::expected<ImportedText, doc::OpenErrorKind> import_text_document(const layout::model::Document& document,
                                                                     const std::filesystem::path& path,
                                                                     double frame_width);

// A new A4 document holding the text document's story in a frame on the first page, flowed onto as many
// added pages as it needs. The pictures found are not kept.
std::expected<layout::model::Document, doc::OpenErrorKind> build_text_document(
    const std::filesystem::path& path);

}  // namespace quirel_app::document
