#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/zip_reader.hpp"
#include "layout/idml/idml_error.hpp"

namespace layout::idml {

inline constexpr std::uint64_t kMaxPackageBytes = 536'870'912;
inline constexpr std::size_t kMaxEntries = 20'000;
inline constexpr std::uint64_t kMaxPartBytes = 67'108'864;
inline constexpr std::uint64_t kMaxRatio = 1000;
inline constexpr std::uint64_t kMaxTotalBytes = 268'435'456;
inline constexpr std::uint64_t kMaxTotalMarkup = 20'000'000;

// An opened package with the running totals of the parts read from it.
class IdmlPackage {
  public:
    static std::expected<IdmlPackage, IdmlError> open(std::vector<std::byte> bytes);

    // The part's text (invalid UTF-8 replaced), none when the archive has no such entry.
    std::expected<std::optional<std::string>, IdmlError> read_part(std::string_view path);

    // The running totals, so that a pass that reads parts ahead of time can leave them as they were.
    struct Totals {
        std::uint64_t bytes = 0;
        std::uint64_t markup = 0;
    };
    Totals totals() const { return {total_bytes_, total_markup_}; }
    void restore(Totals totals) {
        total_bytes_ = totals.bytes;
        total_markup_ = totals.markup;
    }

  private:
    explicit IdmlPackage(archive::ZipReader zip) : zip_(std::move(zip)) {}
    archive::ZipReader zip_;
    std::uint64_t total_bytes_ = 0;
    std::uint64_t total_markup_ = 0;
};

inline std::expected<std::optional<std::string>, IdmlError> read_idml_part(IdmlPackage& package,
                                                                           std::string_view path) {
    return package.read_part(path);
}

}  // namespace layout::idml
