#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json_value.hpp"
#include "doc_format/chunk_map.hpp"
#include "doc_format/document_state.hpp"
#include "doc_format/package_info.hpp"
#include "doc_format/write_error.hpp"

namespace doc_format {

// What saving hands to the package store and the journal.
struct DocumentContent {
    PackageInfo package;                                 // of the file the document was read from, unchanged
    std::string content;                                 // the content root as compact JSON text
    std::map<std::string, base::json::Value> parts;      // always empty here
    std::optional<std::vector<std::uint8_t>> thumbnail;  // none; the package writer adds it
    ChunkMap chunks;
};

// The content root: "layout", "settings", "assets" (asset id in decimal to its chunk), then the state's
// root members. Each picture becomes one chunk, stored once however often it is used. Fails only when a
// text of the document is not UTF-8, rather than write what could not be read back.
std::expected<DocumentContent, WriteError> write_content(const DocumentState& state,
                                                         const PackageInfo& package);

// Why content of the older form with inline pictures could not be upgraded.
class MigrationError {
  public:
    enum class Kind : std::uint8_t {
        NotAnObject,
        NoLayout,
        PicturesNotAMap,
        TooManyPictures,
        PictureNotText,
        PictureTooLarge,
        PictureNotBase64,
    };

    explicit MigrationError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    std::string to_string() const;
    friend bool operator==(const MigrationError&, const MigrationError&) = default;

  private:
    Kind kind_;
};

inline constexpr std::size_t max_pictures = 20000;
inline constexpr std::size_t max_inline_picture_text = 536870912;

// Rewrites a content root of the older form ("layout", "pictures" as base64 by asset id) in place into
// the current one, adding its pictures to `chunks`. On failure the root is left null; chunks added
// before the failure stay.
std::expected<void, MigrationError> migrate_inline_pictures(base::json::Value& root, ChunkMap& chunks);

}  // namespace doc_format
