#include "docimport/plist.hpp"

#include <limits>

#include "base/utf8.hpp"

namespace docimport {
namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;
constexpr std::uint64_t kMaxObjects = 1000000;

enum Kind : std::uint8_t { kData = 4, kAscii = 5, kUtf16 = 6, kArray = 10, kDict = 13 };

std::uint64_t read_big_endian(std::string_view bytes, std::uint64_t pos, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return value;
}

// a + b <= limit without overflow.
bool fits(std::uint64_t a, std::uint64_t b, std::uint64_t limit) {
    return a <= limit && b <= limit - a;
}

// a × b, or none on overflow.
std::optional<std::uint64_t> multiply(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::nullopt;
    return a * b;
}

struct ObjectHeader {
    std::uint8_t kind = 0;
    std::uint64_t size = 0;
    std::uint64_t content = 0;  // file position after the marker and its size integer
};

std::optional<ObjectHeader> read_header(const PlistDoc& doc, std::uint64_t index) {
    const auto offset = plist_object_offset(doc, index);
    if (!offset) return std::nullopt;
    const std::string_view bytes = doc.bytes;
    const auto marker = static_cast<unsigned char>(bytes[*offset]);
    ObjectHeader header{static_cast<std::uint8_t>(marker >> 4), static_cast<std::uint64_t>(marker & 0x0F),
                        *offset + 1};
    const bool sized = header.kind == kData || header.kind == kAscii || header.kind == kUtf16 ||
                       header.kind == kArray || header.kind == kDict;
    if (!sized || header.size != 15) return header;
    if (header.content >= bytes.size()) return std::nullopt;
    const auto int_marker = static_cast<unsigned char>(bytes[header.content]);
    if ((int_marker & 0xF0) != 0x10) return std::nullopt;
    const std::size_t width = std::size_t{1} << std::min(int_marker & 0x0F, 3);
    if (!fits(header.content + 1, width, bytes.size())) return std::nullopt;
    header.size = read_big_endian(bytes, header.content + 1, width);
    header.content += 1 + width;
    return header;
}

std::optional<std::vector<std::uint64_t>> read_references(const PlistDoc& doc, std::uint64_t pos,
                                                          std::uint64_t count) {
    const auto length = multiply(count, doc.ref_size);
    if (!length || !fits(pos, *length, doc.bytes.size())) return std::nullopt;
    std::vector<std::uint64_t> refs;
    refs.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t ref = read_big_endian(doc.bytes, pos + i * doc.ref_size, doc.ref_size);
        if (ref >= doc.object_count) return std::nullopt;
        refs.push_back(ref);
    }
    return refs;
}

std::string decode_utf16_be(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unit_at = [&](std::size_t i) {
        return static_cast<char16_t>((static_cast<unsigned char>(bytes[2 * i]) << 8) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = unit_at(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char16_t low = unit_at(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                base::utf8::append(out,
                                   0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                ++i;
                continue;
            }
        }
        base::utf8::append(out, unit >= 0xD800 && unit <= 0xDFFF ? base::utf8::kReplacement : char32_t(unit));
    }
    return out;
}

// A key object whose stored size exceeds the key's length cannot equal it, so long keys are
// never decoded just to be compared.
bool key_may_match(const ObjectHeader& header, std::string_view key) {
    if (header.kind == kAscii || header.kind == kUtf16) return header.size <= key.size();
    return false;
}

}  // namespace

std::optional<PlistDoc> open_plist(std::string_view bytes) {
    if (bytes.size() < kMagic.size() + kTrailerSize || !bytes.starts_with(kMagic)) return std::nullopt;
    const std::uint64_t trailer = bytes.size() - kTrailerSize;
    PlistDoc doc;
    doc.bytes = bytes;
    doc.offset_size = static_cast<std::uint8_t>(bytes[trailer + 6]);
    doc.ref_size = static_cast<std::uint8_t>(bytes[trailer + 7]);
    doc.object_count = read_big_endian(bytes, trailer + 8, 8);
    doc.top_object = read_big_endian(bytes, trailer + 16, 8);
    doc.offset_table_offset = read_big_endian(bytes, trailer + 24, 8);
    if (doc.offset_size < 1 || doc.offset_size > 8 || doc.ref_size < 1 || doc.ref_size > 8)
        return std::nullopt;
    if (doc.object_count < 1 || doc.object_count > kMaxObjects || doc.top_object >= doc.object_count) {
        return std::nullopt;
    }
    const auto table_length = multiply(doc.object_count, doc.offset_size);
    if (!table_length || !fits(doc.offset_table_offset, *table_length, trailer)) return std::nullopt;
    return doc;
}

std::optional<std::uint64_t> plist_object_offset(const PlistDoc& doc, std::uint64_t index) {
    if (index >= doc.object_count) return std::nullopt;
    const std::uint64_t entry = doc.offset_table_offset + index * doc.offset_size;
    if (!fits(entry, doc.offset_size, doc.bytes.size())) return std::nullopt;
    const std::uint64_t offset = read_big_endian(doc.bytes, entry, doc.offset_size);
    if (offset >= doc.bytes.size()) return std::nullopt;
    return offset;
}

std::optional<PlistValue> read_plist_object(const PlistDoc& doc, std::uint64_t index) {
    const auto header = read_header(doc, index);
    if (!header) return std::nullopt;
    const std::string_view bytes = doc.bytes;
    switch (header->kind) {
        case kData:
        case kAscii: {
            if (!fits(header->content, header->size, bytes.size())) return std::nullopt;
            const std::string_view content = bytes.substr(header->content, header->size);
            if (header->kind == kData) return PlistValue{PlistValue::Data{content}};
            return PlistValue{PlistValue::Text{base::utf8::sanitize(content)}};
        }
        case kUtf16: {
            if (header->size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            const auto length = multiply(header->size, 2);
            if (!length || !fits(header->content, *length, bytes.size())) return std::nullopt;
            return PlistValue{PlistValue::Text{decode_utf16_be(bytes.substr(header->content, *length))}};
        }
        case kArray: {
            auto refs = read_references(doc, header->content, header->size);
            if (!refs) return std::nullopt;
            return PlistValue{PlistValue::Array{std::move(*refs)}};
        }
        case kDict: {
            const auto doubled = multiply(header->size, 2);
            if (!doubled) return std::nullopt;
            auto refs = read_references(doc, header->content, *doubled);
            if (!refs) return std::nullopt;
            PlistValue::Dict dict;
            dict.entries.reserve(static_cast<std::size_t>(header->size));
            for (std::uint64_t i = 0; i < header->size; ++i)
                dict.entries.emplace_back((*refs)[i], (*refs)[header->size + i]);
            return PlistValue{std::move(dict)};
        }
        default:
            return PlistValue{PlistValue::Other{}};
    }
}

std::optional<std::uint64_t> plist_dict_get(const PlistDoc& doc, std::uint64_t dict, std::string_view key) {
    const auto object = read_plist_object(doc, dict);
    if (!object) return std::nullopt;
    const auto* entries = std::get_if<PlistValue::Dict>(&object->value);
    if (entries == nullptr) return std::nullopt;
    for (const auto& [key_index, value_index] : entries->entries) {
        const auto header = read_header(doc, key_index);
        if (!header || !key_may_match(*header, key)) continue;
        const auto key_object = read_plist_object(doc, key_index);
        if (!key_object) continue;
        const auto* text = std::get_if<PlistValue::Text>(&key_object->value);
        if (text != nullptr && text->text == key) return value_index;
    }
    return std::nullopt;
}

std::optional<std::string_view> plist_resource_data(const PlistDoc& doc, std::uint64_t resource) {
    const auto index = plist_dict_get(doc, resource, "WebResourceData");
    if (!index) return std::nullopt;
    const auto object = read_plist_object(doc, *index);
    if (!object) return std::nullopt;
    const auto* data = std::get_if<PlistValue::Data>(&object->value);
    if (data == nullptr) return std::nullopt;
    return data->bytes;
}

}  // namespace docimport
