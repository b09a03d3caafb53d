#pragma once

#include <cstdint>
#include <optional>

#include "layout/model/extra.hpp"

namespace doc_format {

// What a document session keeps of the file its document was read from, so that saving again keeps the
// creation time, a newer format's version numbers and the manifest members this version does not know.
struct PackageInfo {
    std::optional<std::uint64_t> created;  // seconds since 1970; none for a document never read from a file
    std::uint32_t version = 2;
    std::uint32_t min_reader = 2;
    bool newer = false;  // the file read had a "version" above 2
    layout::model::Extra extra;
    friend bool operator==(const PackageInfo&, const PackageInfo&) = default;
};

}  // namespace doc_format
