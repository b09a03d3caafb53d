#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace docimport {

// A view of one binary property list held in memory; objects are read on demand.
struct PlistDoc {
    std::string_view bytes;
    std::uint8_t offset_size = 0;
    std::uint8_t ref_size = 0;
    std::uint64_t object_count = 0;
    std::uint64_t top_object = 0;
    std::uint64_t offset_table_offset = 0;
};

struct PlistValue {
    struct Data {
        std::string_view bytes;  // a view into the file
    };
    struct Text {
        std::string text;
    };
    struct Array {
        std::vector<std::uint64_t> elements;
    };
    struct Dict {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;  // key index, value index
    };
    struct Other {};

    std::variant<Data, Text, Array, Dict, Other> value;
};

// Checks the magic and the trailer; none when they do not hold.
std::optional<PlistDoc> open_plist(std::string_view bytes);

// None when the object lies out of bounds or is malformed.
std::optional<PlistValue> read_plist_object(const PlistDoc& doc, std::uint64_t index);

// The object index stored under `key` in the dictionary at `dict`.
std::optional<std::uint64_t> plist_dict_get(const PlistDoc& doc, std::uint64_t dict, std::string_view key);

// The bytes under "WebResourceData" of a resource dictionary.
std::optional<std::string_view> plist_resource_data(const PlistDoc& doc, std::uint64_t resource);

// The file position of object `index`, when its offset-table entry is readable.
std::optional<std::uint64_t> plist_object_offset(const PlistDoc& doc, std::uint64_t index);

}  // namespace docimport
