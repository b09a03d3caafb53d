#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "pdf_engine/objects.hpp"

namespace pdf_engine {

struct InFile {
    std::uint64_t offset = 0;
    std::uint16_t generation = 0;
    bool operator==(const InFile&) const = default;
};
struct InStream {
    std::uint32_t stream = 0;
    std::uint32_t index = 0;
    bool operator==(const InStream&) const = default;
};
struct Free {
    bool operator==(const Free&) const = default;
};
using XrefEntry = std::variant<InFile, InStream, Free>;

// The decoded bytes of one object stream and where each of its objects starts.
struct ObjectStream {
    std::shared_ptr<const std::string> data;
    std::unordered_map<std::uint32_t, std::uint64_t> offsets;
};

// An opened PDF file: its bytes (borrowed), the newest trailer and where every object lives.
struct PdfFile {
    std::string_view bytes;
    Dict trailer;
    std::unordered_map<std::uint32_t, XrefEntry> xref;
    std::uint64_t startxref = 0;
    std::uint32_t size = 0;
    bool newest_is_stream = false;
    // Object streams decoded so far; filled through a shared reference by one thread.
    mutable std::map<std::uint32_t, std::shared_ptr<const ObjectStream>> object_streams;
};

std::optional<PdfFile> open_pdf(std::string_view bytes);
std::optional<std::pair<Dict, bool>> read_xref_section(PdfFile& file, std::uint64_t offset);
void record_xref(PdfFile& file, std::uint32_t number, XrefEntry entry);

// The bytes an object was read from: the file's own, or a shared buffer of a decoded object stream.
struct LoadedObject {
    std::variant<std::string_view, std::shared_ptr<const std::string>> source;
    Item parsed_item;

    std::string_view source_bytes() const;
};

std::optional<LoadedObject> load_object(const PdfFile& file, std::uint32_t number, std::uint16_t generation);
std::optional<Dict> resolve_dict(const PdfFile& file, const Object& object);

}  // namespace pdf_engine
