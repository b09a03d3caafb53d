#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "archive/zip_reader.hpp"
#include "docimport/import_result.hpp"
#include "docimport/xml_tree.hpp"

namespace docimport {

inline constexpr std::uint64_t kMaxPackageEntries = 20000;
inline constexpr std::size_t kMaxPartNodes = 6000000;
inline constexpr std::uint64_t kPictureEntryLimit = 0x4000000;

// The text parts of one import share these limits.
struct PartBudget {
    static constexpr std::uint64_t kByteLimit = 0x3000000;
    static constexpr std::uint64_t kMarkupLimit = 3000000;
    std::uint64_t bytes_used = 0;
    std::uint64_t markup_used = 0;
};

struct Missing {};

// A read gives the bytes, Missing, or the import error it ends with.
using EntryRead = std::variant<std::vector<std::uint8_t>, Missing, ImportError>;
using PartText = std::variant<std::string, Missing, ImportError>;

// The number of entries the package's end record declares, without opening it.
std::optional<std::uint64_t> zip_entry_count(std::span<const std::uint8_t> bytes);

// Opens the package over the bytes, with the entry-count limits applied before and after.
std::expected<archive::ZipReader, ImportError> open_package(std::vector<std::uint8_t> bytes);

// Reads the entry of exactly that name whole, refusing more than `limit` bytes.
EntryRead read_zip_entry(const archive::ZipReader& package, std::string_view name, std::uint64_t limit);

// Reads a part as UTF-8 text within the import's budget.
PartText read_zip_text(const archive::ZipReader& package, std::string_view name, PartBudget& budget);

std::optional<XmlTree> parse_odt_xml(std::string_view text);
std::optional<XmlTree> parse_docx_xml(std::string_view text);

// Whether any element nests deeper than 256 levels (the root element is at level 1).
bool xml_too_deep(const XmlTree& tree);

// The main part read, parsed and checked; a failure is the import's error.
std::expected<XmlTree, ImportError> read_main_part(const archive::ZipReader& package, std::string_view name,
                                                   PartBudget& budget);

// An optional part: none when missing or unparsable; a read failure is the import's error.
std::expected<std::optional<std::string>, ImportError> read_optional_text(const archive::ZipReader& package,
                                                                          std::string_view name,
                                                                          PartBudget& budget);
std::expected<std::optional<XmlTree>, ImportError> read_optional_part(const archive::ZipReader& package,
                                                                      std::string_view name,
                                                                      PartBudget& budget);

}  // namespace docimport
