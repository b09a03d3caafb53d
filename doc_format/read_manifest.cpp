#include "doc_format/read_manifest.hpp"

#include <fmt/format.h>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/try.hpp"

namespace doc_format {
namespace {

namespace json = base::json;
using json::ReadError;
using json::Value;

constexpr std::array<std::string_view, 9> manifest_keys = {
    "format", "version", "min_reader", "app_version", "created", "modified", "parts", "chunks", "thumbnail",
};
// The members that must be present, checked in this order after the object was read.
constexpr std::size_t required_manifest_keys = 6;

// A reading failure and the JSON pointer of the value it concerns, placed in the text at the end.
struct Failure {
    std::variant<ReadError, BadChunkKind> error;
    std::string pointer;
};

template <typename T>
using Read = std::expected<T, Failure>;

std::string pointer_token(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 1);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

template <typename T>
Read<T> field(std::expected<T, ReadError> read, const std::string& pointer) {
    if (!read) return std::unexpected(Failure{std::move(read.error()), pointer});
    return std::move(*read);
}

Read<std::string> text_at(const Value& value, const std::string& pointer) {
    auto read = json::read_string(value);
    if (!read) return std::unexpected(Failure{std::move(read.error()), pointer});
    return std::string(*read);
}

std::unexpected<Failure> fail(ReadError error, std::string pointer) {
    return std::unexpected(Failure{std::move(error), std::move(pointer)});
}

Read<PartInfo> read_part(const Value& value, const std::string& pointer) {
    if (!value.is_object()) return fail(ReadError::invalid_type(value, "struct PartInfo"), pointer);
    PartInfo part;
    bool has_size = false;
    for (const auto& member : value.members()) {
        if (member.key() == "size") {
            BASE_TRY_INTO(size, field(json::read_u64(member.value), pointer + "/size"));
            part.size = *size;
            has_size = true;
        } else {
            part.extra.insert(member.key(), member.value);
        }
    }
    if (!has_size) return fail(ReadError::missing_field("size"), pointer);
    return part;
}

Read<ChunkInfo> read_chunk(const Value& value, const std::string& pointer) {
    if (!value.is_object()) return fail(ReadError::invalid_type(value, "struct ChunkInfo"), pointer);
    ChunkInfo chunk;
    bool has_kind = false;
    bool has_size = false;
    for (const auto& member : value.members()) {
        if (member.key() == "kind") {
            const std::string at = pointer + "/kind";
            BASE_TRY_INTO(text, text_at(member.value, at));
            auto kind = parse_chunk_kind(*text);
            if (!kind) return std::unexpected(Failure{std::move(kind.error()), at});
            chunk.kind = std::move(*kind);
            has_kind = true;
        } else if (member.key() == "size") {
            BASE_TRY_INTO(size, field(json::read_u64(member.value), pointer + "/size"));
            chunk.size = *size;
            has_size = true;
        } else {
            chunk.extra.insert(member.key(), member.value);
        }
    }
    if (!has_kind) return fail(ReadError::missing_field("kind"), pointer);
    if (!has_size) return fail(ReadError::missing_field("size"), pointer);
    return chunk;
}

template <typename Info, typename Reader>
Read<std::map<std::string, Info>> read_map(const Value& value, const std::string& pointer, Reader&& reader) {
    if (!value.is_object()) return fail(ReadError::invalid_type(value, "a map"), pointer);
    std::map<std::string, Info> out;
    for (const auto& member : value.members()) {
        BASE_TRY_INTO(info, reader(member.value, pointer + pointer_token(member.key())));
        out.insert_or_assign(std::string(member.key()), std::move(*info));
    }
    return out;
}

std::size_t manifest_key_index(std::string_view key) {
    for (std::size_t i = 0; i < manifest_keys.size(); ++i)
        if (manifest_keys[i] == key) return i;
    return manifest_keys.size();
}

Read<PackageManifest> read_manifest(const Value& value) {
    if (!value.is_object()) return fail(ReadError::invalid_type(value, "struct Manifest"), "");
    PackageManifest manifest;
    std::array<bool, manifest_keys.size()> seen{};
    for (const auto& member : value.members()) {
        const std::size_t i = manifest_key_index(member.key());
        if (i == manifest_keys.size()) {
            manifest.extra.insert(member.key(), member.value);
            continue;
        }
        seen[i] = true;
        const std::string at = pointer_token(member.key());
        const Value& v = member.value;
        Read<void> read;
        auto store = [&](auto&& result, auto& target) {
            if (!result)
                read = std::unexpected(std::move(result.error()));
            else
                target = std::move(*result);
        };
        switch (i) {
            case 0:
                store(text_at(v, at), manifest.format);
                break;
            case 1:
                store(field(json::read_u32(v), at), manifest.version);
                break;
            case 2:
                store(field(json::read_u32(v), at), manifest.min_reader);
                break;
            case 3:
                store(text_at(v, at), manifest.app_version);
                break;
            case 4:
                store(field(json::read_u64(v), at), manifest.created);
                break;
            case 5:
                store(field(json::read_u64(v), at), manifest.modified);
                break;
            case 6:
                store(read_map<PartInfo>(v, at, read_part), manifest.parts);
                break;
            case 7:
                store(read_map<ChunkInfo>(v, at, read_chunk), manifest.chunks);
                break;
            default:
                if (v.is_null())
                    manifest.thumbnail.reset();
                else
                    store(text_at(v, at), manifest.thumbnail);
                break;
        }
        if (!read) return std::unexpected(std::move(read.error()));
    }
    for (std::size_t i = 0; i < required_manifest_keys; ++i)
        if (!seen[i]) return fail(ReadError::missing_field(manifest_keys[i]), "");
    return manifest;
}

// Keys the parse saw twice that name one of the records' own fields; the first in the text is the error.
std::optional<json::DuplicateKey> repeated_field(const std::vector<json::DuplicateKey>& duplicates) {
    for (const json::DuplicateKey& duplicate : duplicates) {
        bool own = false;
        if (duplicate.object_path.empty()) {
            own = manifest_key_index(duplicate.key) < manifest_keys.size();
        } else {
            // "/chunks/<id>" or "/parts/<name>": one level below either map.
            const std::string_view path = duplicate.object_path;
            const bool in_chunk = path.starts_with("/chunks/") && path.find('/', 8) == std::string_view::npos;
            const bool in_part = path.starts_with("/parts/") && path.find('/', 7) == std::string_view::npos;
            own = (in_chunk && (duplicate.key == "kind" || duplicate.key == "size")) ||
                  (in_part && duplicate.key == "size");
        }
        if (own) return duplicate;  // the parse reports them in text order
    }
    return std::nullopt;
}

bool before(json::Position a, json::Position b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

}  // namespace

std::string ManifestReadError::message() const {
    struct Visit {
        std::string operator()(const json::ParseError& e) const { return std::string(e.message()); }
        std::string operator()(const Field& e) const { return e.error.to_string(); }
        std::string operator()(const Kind& e) const { return e.error.to_string(); }
    };
    return std::visit(Visit{}, variant_);
}

base::json::Position ManifestReadError::position() const {
    return std::visit([](const auto& e) { return e.position; }, variant_);
}

std::string ManifestReadError::to_string() const {
    const json::Position at = position();
    return fmt::format("{} at line {} column {}", message(), at.line, at.column);
}

std::expected<PackageManifest, ManifestReadError> read_manifest_json(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(ManifestReadError(parsed.error()));
    const std::optional<json::DuplicateKey> duplicate = repeated_field(parsed->duplicates);
    auto manifest = read_manifest(parsed->value);
    if (manifest && !duplicate) return std::move(*manifest);

    std::optional<ManifestReadError> failure;
    if (!manifest) {
        const Failure& f = manifest.error();
        const json::Position at = json::locate(text, f.pointer).value_or(json::Position{});
        if (const auto* read = std::get_if<ReadError>(&f.error))
            failure = ManifestReadError(ManifestReadError::Field{*read, at});
        else
            failure = ManifestReadError(ManifestReadError::Kind{std::get<BadChunkKind>(f.error), at});
    }
    if (duplicate && (!failure || before(duplicate->position, failure->position())))
        failure = ManifestReadError(
            ManifestReadError::Field{ReadError::duplicate_field(duplicate->key), duplicate->position});
    return std::unexpected(std::move(*failure));
}

}  // namespace doc_format
