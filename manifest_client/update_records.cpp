#include "manifest_client/update_records.hpp"

#include <array>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "base/json_parse.hpp"
#include "base/json_read.hpp"
#include "base/try.hpp"

namespace manifest_client {
namespace {

namespace json = base::json;

using Fail = std::unexpected<json::ReadError>;

// A record's fields, found in its object or array form. The array form holds every field; the
// object form may leave out the one at `optional` (none: N), which then stays null.
template <std::size_t N>
std::expected<std::array<const json::Value*, N>, json::ReadError> record_fields(
    const json::Value& value, std::string_view record, const std::array<std::string_view, N>& names,
    std::size_t optional, std::string_view path, std::span<const json::DuplicateKey> duplicates) {
    std::array<const json::Value*, N> fields{};
    if (value.is_array()) {
        const std::size_t count = value.size();
        if (count < N)
            return Fail(json::ReadError::invalid_length(count, json::struct_with_elements(record, N)));
        if (count > N) return Fail(json::ReadError::invalid_length(count, "fewer elements in array"));
        for (std::size_t i = 0; i < N; ++i) fields[i] = &value[i];
        return fields;
    }
    if (!value.is_object())
        return Fail(json::ReadError::invalid_type(value, fmt::format("struct {}", record)));
    for (const auto& duplicate : duplicates) {
        if (duplicate.object_path == path) return Fail(json::ReadError::duplicate_field(duplicate.key));
    }
    for (const auto& member : value.members()) {
        std::size_t i = 0;
        while (i < N && names[i] != member.key()) ++i;
        if (i == N) return Fail(json::ReadError::unknown_field(member.key(), names));
        fields[i] = &member.value;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i] == nullptr && i != optional) return Fail(json::ReadError::missing_field(names[i]));
    }
    return fields;
}

std::expected<std::string, json::ReadError> read_text(const json::Value& value) {
    auto text = json::read_string(value);
    if (!text) return Fail(text.error());
    return std::string(*text);
}

std::expected<ManifestAsset, json::ReadError> read_asset(const json::Value& value, std::string_view path,
                                                         std::span<const json::DuplicateKey> duplicates) {
    static constexpr std::array<std::string_view, 3> names{"url", "sha256", "size"};
    auto fields = record_fields(value, "Asset", names, names.size(), path, duplicates);
    if (!fields) return Fail(fields.error());
    ManifestAsset asset;
    auto url = read_text(*(*fields)[0]);
    if (!url) return Fail(url.error());
    auto sha256 = read_text(*(*fields)[1]);
    if (!sha256) return Fail(sha256.error());
    auto size = json::read_u64(*(*fields)[2]);
    if (!size) return Fail(size.error());
    return ManifestAsset{std::move(*url), std::move(*sha256), *size};
}

// Parse errors carry their place; a record's own error is its sentence alone.
std::expected<json::Parsed, std::string> parse(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(parsed.error().to_string());
    return std::move(*parsed);
}

}  // namespace

std::expected<Envelope, std::string> read_envelope(std::string_view text) {
    static constexpr std::array<std::string_view, 3> names{"manifest", "key", "signature"};
    BASE_TRY_INTO(parsed, parse(text));
    auto fields = record_fields(parsed->value, "Envelope", names, names.size(), "", parsed->duplicates);
    if (!fields) return std::unexpected(fields.error().to_string());
    std::array<std::string, 3> values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto value = read_text(*(*fields)[i]);
        if (!value) return std::unexpected(value.error().to_string());
        values[i] = std::move(*value);
    }
    return Envelope{std::move(values[0]), std::move(values[1]), std::move(values[2])};
}

std::expected<Manifest, std::string> read_manifest(std::string_view text) {
    static constexpr std::array<std::string_view, 5> names{"format", "product", "version", "notes", "files"};
    BASE_TRY_INTO(parsed, parse(text));
    const auto& duplicates = parsed->duplicates;
    const bool array_form = parsed->value.is_array();
    auto fields = record_fields(parsed->value, "Manifest", names, 3, "", duplicates);
    if (!fields) return std::unexpected(fields.error().to_string());
    const auto& f = *fields;
    Manifest manifest;
    auto format = json::read_u32(*f[0]);
    if (!format) return std::unexpected(format.error().to_string());
    manifest.format = *format;
    auto product = read_text(*f[1]);
    if (!product) return std::unexpected(product.error().to_string());
    manifest.product = std::move(*product);
    auto version = read_text(*f[2]);
    if (!version) return std::unexpected(version.error().to_string());
    manifest.version = std::move(*version);
    if (f[3] != nullptr && !f[3]->is_null()) {
        auto notes = read_text(*f[3]);
        if (!notes) return std::unexpected(notes.error().to_string());
        manifest.notes = std::move(*notes);
    }
    const json::Value& files = *f[4];
    if (!files.is_object()) return std::unexpected(json::ReadError::invalid_type(files, "a map").to_string());
    const std::string files_path = array_form ? "/4" : "/files";
    for (const auto& member : files.members()) {
        std::string path = files_path;
        json::append_pointer_token(path, member.key());
        auto asset = read_asset(member.value, path, duplicates);
        if (!asset) return std::unexpected(asset.error().to_string());
        manifest.files.insert_or_assign(std::string(member.key()), std::move(*asset));
    }
    return manifest;
}

}  // namespace manifest_client
