#include "pdf_engine/pdf_file.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "pdf_engine/stream_data.hpp"

namespace pdf_engine {

namespace {

constexpr std::uint64_t max_u32 = 4294967295ULL;
constexpr std::size_t startxref_window = 2048;
constexpr std::size_t max_sections = 1024;
constexpr std::int64_t max_object_stream_pairs = 1000000;

std::optional<std::uint64_t> find_startxref(std::string_view bytes) {
    const std::size_t window_start = bytes.size() > startxref_window ? bytes.size() - startxref_window : 0;
    const std::string_view window = bytes.substr(window_start);
    const std::size_t found = window.rfind("startxref");
    if (found == std::string_view::npos) return std::nullopt;
    return window_start + found;
}

// Reads "n g obj" at the lexer and checks the number; the generation is returned for the caller.
std::optional<std::uint64_t> read_object_header(Lexer& lexer, std::optional<std::uint64_t> expected_number) {
    const auto number = read_unsigned(lexer);
    if (!number || *number > max_u32) return std::nullopt;
    if (expected_number && *number != *expected_number) return std::nullopt;
    const auto generation = read_unsigned(lexer);
    if (!generation || *generation >= 65536) return std::nullopt;
    if (next_token(lexer) != "obj") return std::nullopt;
    return generation;
}

std::optional<Dict> read_classic_table(PdfFile& file, Lexer& lexer) {
    lexer.pos += 4;
    while (true) {
        skip_blanks(lexer);
        if (lexer.rest().starts_with("trailer")) {
            lexer.pos += 7;
            auto item = parse_object(lexer, 0);
            if (!item) return std::nullopt;
            auto* dict = std::get_if<Dict>(&item->value);
            if (!dict) return std::nullopt;
            return std::move(*dict);
        }
        const auto first = read_unsigned(lexer);
        if (!first || *first > max_u32) return std::nullopt;
        const auto count = read_unsigned(lexer);
        if (!count || *count > max_u32) return std::nullopt;
        for (std::uint64_t i = 0; i < *count; ++i) {
            const auto offset = read_unsigned(lexer);
            if (!offset) return std::nullopt;
            const auto generation = read_unsigned(lexer);
            if (!generation || *generation >= 65536) return std::nullopt;
            const std::string_view kind = next_token(lexer);
            if (kind != "n" && kind != "f") return std::nullopt;
            const std::uint64_t number = *first + i;
            if (number > max_u32) return std::nullopt;
            if (kind == "n") {
                record_xref(file, static_cast<std::uint32_t>(number),
                            InFile{*offset, static_cast<std::uint16_t>(*generation)});
            } else {
                record_xref(file, static_cast<std::uint32_t>(number), Free{});
            }
        }
    }
}

std::optional<std::int64_t> int_value(const Entry* entry) {
    if (!entry) return std::nullopt;
    if (const auto* value = std::get_if<std::int64_t>(&entry->value)) return *value;
    return std::nullopt;
}

std::uint64_t big_endian(const unsigned char* p, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | p[i];
    return value;
}

std::optional<Dict> read_xref_stream(PdfFile& file, Lexer& lexer) {
    if (!read_object_header(lexer, std::nullopt)) return std::nullopt;
    auto item = parse_object(lexer, 0);
    if (!item) return std::nullopt;
    auto* dict = std::get_if<Dict>(&item->value);
    if (!dict) return std::nullopt;
    const Entry* type = dict_get(dict->entries, "Type");
    const auto* type_name = type ? std::get_if<Name>(&type->value) : nullptr;
    if (!type_name || type_name->bytes != "XRef") return std::nullopt;

    const auto range = stream_data_range(file.bytes, dict->entries, item->span.end);
    if (!range) return std::nullopt;
    auto data =
        decode_stream(dict->entries, file.bytes, file.bytes.substr(range->start, range->end - range->start));
    if (!data) return std::nullopt;

    const Entry* w = dict_get(dict->entries, "W");
    const auto* w_array = w ? std::get_if<Array>(&w->value) : nullptr;
    if (!w_array || w_array->items.size() != 3) return std::nullopt;
    std::size_t widths[3];
    for (int i = 0; i < 3; ++i) {
        const auto* value = std::get_if<std::int64_t>(&w_array->items[i].value);
        if (!value || *value < 0 || *value > 8) return std::nullopt;
        widths[i] = static_cast<std::size_t>(*value);
    }
    const auto size = int_value(dict_get(dict->entries, "Size"));
    if (!size || *size < 0 || static_cast<std::uint64_t>(*size) > max_u32) return std::nullopt;
    std::vector<std::uint64_t> index;
    if (const Entry* index_entry = dict_get(dict->entries, "Index")) {
        const auto* array = std::get_if<Array>(&index_entry->value);
        if (!array) return std::nullopt;
        for (const Item& element : array->items) {
            const auto* value = std::get_if<std::int64_t>(&element.value);
            if (!value || *value < 0 || static_cast<std::uint64_t>(*value) > max_u32) return std::nullopt;
            index.push_back(static_cast<std::uint64_t>(*value));
        }
    } else {
        index = {0, static_cast<std::uint64_t>(*size)};
    }
    const std::size_t width = widths[0] + widths[1] + widths[2];
    if (width == 0) return std::nullopt;
    const std::size_t usable = data->size() / width * width;
    if (index.size() % 2 != 0) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
    std::size_t at = 0;
    for (std::size_t pair = 0; pair < index.size(); pair += 2) {
        const std::uint64_t start = index[pair], count = index[pair + 1];
        for (std::uint64_t k = 0; k < count; ++k) {
            if (usable - at < width) return std::nullopt;
            const std::uint64_t type_field = widths[0] == 0 ? 1 : big_endian(bytes + at, widths[0]);
            const std::uint64_t field2 = big_endian(bytes + at + widths[0], widths[1]);
            const std::uint64_t field3 = big_endian(bytes + at + widths[0] + widths[1], widths[2]);
            at += width;
            const std::uint64_t number = start + k;
            if (number > max_u32) return std::nullopt;
            const auto n = static_cast<std::uint32_t>(number);
            if (type_field == 0) {
                record_xref(file, n, Free{});
            } else if (type_field == 1) {
                record_xref(file, n, InFile{field2, static_cast<std::uint16_t>(field3 < 65536 ? field3 : 0)});
            } else if (type_field == 2) {
                if (field2 > max_u32 || field3 > max_u32) return std::nullopt;
                record_xref(file, n,
                            InStream{static_cast<std::uint32_t>(field2), static_cast<std::uint32_t>(field3)});
            }
        }
    }
    return std::move(*dict);
}

}  // namespace

void record_xref(PdfFile& file, std::uint32_t number, XrefEntry entry) {
    file.xref.try_emplace(number, entry);
}

std::optional<std::pair<Dict, bool>> read_xref_section(PdfFile& file, std::uint64_t offset) {
    Lexer lexer{file.bytes, offset};
    skip_blanks(lexer);
    if (lexer.rest().starts_with("xref")) {
        auto trailer = read_classic_table(file, lexer);
        if (!trailer) return std::nullopt;
        return std::pair{std::move(*trailer), false};
    }
    auto trailer = read_xref_stream(file, lexer);
    if (!trailer) return std::nullopt;
    return std::pair{std::move(*trailer), true};
}

std::optional<PdfFile> open_pdf(std::string_view bytes) {
    PdfFile file;
    file.bytes = bytes;
    const auto keyword = find_startxref(bytes);
    if (!keyword) return std::nullopt;
    Lexer lexer{bytes, *keyword + 9};
    const auto startxref = read_unsigned(lexer);
    if (!startxref) return std::nullopt;
    file.startxref = *startxref;

    std::set<std::uint64_t> visited;
    std::uint64_t offset = *startxref;
    bool newest = true;
    while (true) {
        if (offset >= bytes.size() || !visited.insert(offset).second || visited.size() > max_sections) {
            return std::nullopt;
        }
        auto section = read_xref_section(file, offset);
        if (!section) return std::nullopt;
        if (newest) {
            file.trailer = section->first;
            file.newest_is_stream = section->second;
            newest = false;
        }
        const Dict& dict = section->first;
        if (const Entry* stream = dict_get(dict.entries, "XRefStm")) {
            if (const auto* value = std::get_if<std::int64_t>(&stream->value)) {
                if (*value < 0) return std::nullopt;
                const auto stream_offset = static_cast<std::uint64_t>(*value);
                if (!visited.contains(stream_offset)) {
                    visited.insert(stream_offset);
                    if (visited.size() > max_sections) return std::nullopt;
                    if (!read_xref_section(file, stream_offset)) return std::nullopt;
                }
            }
        }
        const Entry* prev = dict_get(dict.entries, "Prev");
        if (!prev) break;
        const auto* value = std::get_if<std::int64_t>(&prev->value);
        if (!value || *value < 0) return std::nullopt;
        offset = static_cast<std::uint64_t>(*value);
    }
    const auto size = int_value(dict_get(file.trailer.entries, "Size"));
    if (!size || *size < 0 || static_cast<std::uint64_t>(*size) > max_u32) return std::nullopt;
    file.size = static_cast<std::uint32_t>(*size);
    return file;
}

std::string_view LoadedObject::source_bytes() const {
    if (const auto* view = std::get_if<std::string_view>(&source)) return *view;
    const auto& buffer = std::get<std::shared_ptr<const std::string>>(source);
    return buffer ? std::string_view(*buffer) : std::string_view{};
}

namespace {

std::shared_ptr<const ObjectStream> load_object_stream(const PdfFile& file, std::uint32_t number) {
    if (auto cached = file.object_streams.find(number); cached != file.object_streams.end())
        return cached->second;
    const auto entry = file.xref.find(number);
    if (entry == file.xref.end()) return nullptr;
    const auto* in_file = std::get_if<InFile>(&entry->second);
    if (!in_file || in_file->generation != 0) return nullptr;
    Lexer lexer{file.bytes, in_file->offset};
    if (!read_object_header(lexer, number)) return nullptr;
    auto item = parse_object(lexer, 0);
    if (!item) return nullptr;
    const auto* dict = std::get_if<Dict>(&item->value);
    if (!dict) return nullptr;
    const auto range = stream_data_range(file.bytes, dict->entries, item->span.end);
    if (!range) return nullptr;
    auto data =
        decode_stream(dict->entries, file.bytes, file.bytes.substr(range->start, range->end - range->start));
    if (!data) return nullptr;
    const auto n = int_value(dict_get(dict->entries, "N"));
    const auto first = int_value(dict_get(dict->entries, "First"));
    if (!n || !first || *first < 0) return nullptr;

    auto stream = std::make_shared<ObjectStream>();
    stream->data = std::make_shared<const std::string>(std::move(*data));
    Lexer header{*stream->data, 0};
    const std::int64_t pairs = std::min(std::max<std::int64_t>(*n, 0), max_object_stream_pairs);
    for (std::int64_t i = 0; i < pairs; ++i) {
        const auto object = read_unsigned(header);
        if (!object || *object > max_u32) return nullptr;
        const auto offset = read_unsigned(header);
        if (!offset) return nullptr;
        const auto base = static_cast<std::uint64_t>(*first);
        if (*offset > std::numeric_limits<std::uint64_t>::max() - base) return nullptr;
        stream->offsets[static_cast<std::uint32_t>(*object)] = base + *offset;
    }
    file.object_streams.emplace(number, stream);
    return stream;
}

}  // namespace

std::optional<LoadedObject> load_object(const PdfFile& file, std::uint32_t number, std::uint16_t generation) {
    const auto entry = file.xref.find(number);
    if (entry == file.xref.end()) return std::nullopt;
    if (const auto* in_file = std::get_if<InFile>(&entry->second)) {
        if (in_file->generation != generation) return std::nullopt;
        Lexer lexer{file.bytes, in_file->offset};
        const auto read_generation = read_object_header(lexer, number);
        if (!read_generation || *read_generation != generation) return std::nullopt;
        auto item = parse_object(lexer, 0);
        if (!item) return std::nullopt;
        return LoadedObject{file.bytes, std::move(*item)};
    }
    if (const auto* in_stream = std::get_if<InStream>(&entry->second)) {
        if (generation != 0) return std::nullopt;
        const auto stream = load_object_stream(file, in_stream->stream);
        if (!stream) return std::nullopt;
        const auto at = stream->offsets.find(number);
        if (at == stream->offsets.end()) return std::nullopt;
        Lexer lexer{*stream->data, at->second};
        auto item = parse_object(lexer, 0);
        if (!item) return std::nullopt;
        return LoadedObject{stream->data, std::move(*item)};
    }
    return std::nullopt;
}

std::optional<Dict> resolve_dict(const PdfFile& file, const Object& object) {
    if (const auto* ref = std::get_if<Ref>(&object)) {
        auto loaded = load_object(file, ref->number, ref->generation);
        if (!loaded) return std::nullopt;
        if (auto* dict = std::get_if<Dict>(&loaded->parsed_item.value)) return std::move(*dict);
        return std::nullopt;
    }
    if (const auto* dict = std::get_if<Dict>(&object)) return *dict;
    return std::nullopt;
}

}  // namespace pdf_engine
