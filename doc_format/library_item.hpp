#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "layout/model/document.hpp"

namespace doc_format {

// Why a library item file could not be read, or a document could not become one.
class LibraryItemError {
  public:
    enum class Kind : std::uint8_t {
        TooLarge,
        Json,  // the JSON reader's message with its position
        NotALibraryItem,
        NewerVersion,
        Document,  // the document reader's message
        ItemCount,
        TooManyPictures,
        PicturesTooLarge,
        PictureMissing,
        PictureDamaged,
        Limits,  // the document check's text
        Write,   // the document writer's text
    };

    explicit LibraryItemError(Kind kind, std::string detail = {}) : kind_(kind), detail_(std::move(detail)) {}
    Kind kind() const { return kind_; }
    std::string to_string() const;
    friend bool operator==(const LibraryItemError&, const LibraryItemError&) = default;

  private:
    Kind kind_;
    std::string detail_;
};

struct LibraryItem {
    std::string name;  // at most 200 characters
    layout::model::Document document;
};

inline constexpr std::size_t max_library_item_bytes = 134217728;
inline constexpr std::size_t max_library_item_picture_text = 134217728;
inline constexpr std::size_t max_library_item_page_items = 5000;
inline constexpr std::size_t max_library_item_name = 200;

// The file of a one-page document whose pictures hold their bytes. The reader's limits are checked
// first, so that every item written can be read and placed again.
std::expected<std::string, LibraryItemError> write_library_item(std::string_view name,
                                                                const layout::model::Document& document);

// The name and the checked document, its pictures holding their bytes.
std::expected<LibraryItem, LibraryItemError> read_library_item(std::string_view bytes);

}  // namespace doc_format
