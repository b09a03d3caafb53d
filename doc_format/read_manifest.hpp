#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "base/json_parse.hpp"
#include "base/json_read.hpp"
#include "doc_format/chunk_id.hpp"
#include "doc_format/manifest.hpp"

namespace doc_format {

// Why "manifest.json" (or a journal's manifest member) could not be read: the JSON reader's own
// error, placed at the line and column where it was found.
class ManifestReadError {
  public:
    struct Field {
        base::json::ReadError error;
        base::json::Position position;
        friend bool operator==(const Field&, const Field&) = default;
    };
    struct Kind {
        BadChunkKind error;
        base::json::Position position;
        friend bool operator==(const Kind&, const Kind&) = default;
    };
    using Variant = std::variant<base::json::ParseError, Field, Kind>;

    ManifestReadError(Variant variant) : variant_(std::move(variant)) {}  // NOLINT: a variant is an error

    const Variant& variant() const { return variant_; }
    // The sentence alone, such as "missing field `created`".
    std::string message() const;
    base::json::Position position() const;
    // The sentence followed by " at line L column C".
    std::string to_string() const;

    friend bool operator==(const ManifestReadError&, const ManifestReadError&) = default;

  private:
    Variant variant_;
};

std::expected<PackageManifest, ManifestReadError> read_manifest_json(std::string_view text);

}  // namespace doc_format
