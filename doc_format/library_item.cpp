#include "doc_format/library_item.hpp"

#include <fmt/format.h>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "base/base64.hpp"
#include "base/fatal.hpp"
#include "base/json_parse.hpp"
#include "base/json_read.hpp"
#include "base/json_write.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "doc_format/content.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/limits.hpp"
#include "doc_format/read_document.hpp"
#include "doc_format/text_limits.hpp"
#include "layout/model/library_listing.hpp"

namespace doc_format {
namespace {

namespace json = base::json;
namespace model = layout::model;
using json::ReadError;
using json::Value;

constexpr std::uint32_t library_version = 1;

constexpr std::array<std::string_view, 5> file_keys = {"format", "version", "name", "document", "pictures"};
constexpr std::size_t required_file_keys = 4;

// The `File` record as read, the document still a JSON value.
struct FileRecord {
    std::string format;
    std::uint32_t version = 0;
    std::string name;
    const Value* document = nullptr;
    std::map<std::string, std::string_view, std::less<>> pictures;
};

// A reading error and the JSON pointer of the value it concerns.
struct Failure {
    ReadError error;
    std::string pointer;
    bool trailing = false;  // a surplus element of the array form
};

using Ok = std::expected<void, Failure>;

std::unexpected<Failure> fail(ReadError error, std::string pointer) {
    return std::unexpected(Failure{std::move(error), std::move(pointer)});
}

std::string pointer_token(std::string_view key) {
    std::string out = "/";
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

Ok read_text(const Value& value, std::string& out, const std::string& pointer) {
    auto text = json::read_string(value);
    if (!text) return fail(std::move(text.error()), pointer);
    out = std::string(*text);
    return {};
}

Ok read_pictures(const Value& value, FileRecord& file, const std::string& pointer) {
    if (!value.is_object()) return fail(ReadError::invalid_type(value, "a map"), pointer);
    for (const auto& member : value.members()) {
        auto text = json::read_string(member.value);
        if (!text) return fail(std::move(text.error()), pointer + pointer_token(member.key()));
        file.pictures.insert_or_assign(std::string(member.key()), *text);
    }
    return {};
}

Ok read_field(std::size_t i, const Value& value, FileRecord& file, const std::string& pointer) {
    switch (i) {
        case 0:
            return read_text(value, file.format, pointer);
        case 1: {
            auto version = json::read_u32(value);
            if (!version) return fail(std::move(version.error()), pointer);
            file.version = *version;
            return {};
        }
        case 2:
            return read_text(value, file.name, pointer);
        case 3:
            file.document = &value;
            return {};
        default:
            return read_pictures(value, file, pointer);
    }
}

std::size_t file_key_index(std::string_view key) {
    for (std::size_t i = 0; i < file_keys.size(); ++i)
        if (file_keys[i] == key) return i;
    return file_keys.size();
}

std::expected<FileRecord, Failure> read_file_record(const Value& value) {
    FileRecord file;
    if (value.is_object()) {
        std::array<bool, file_keys.size()> seen{};
        for (const auto& member : value.members()) {
            const std::size_t i = file_key_index(member.key());
            if (i == file_keys.size()) continue;
            seen[i] = true;
            BASE_TRY(read_field(i, member.value, file, pointer_token(member.key())));
        }
        for (std::size_t i = 0; i < required_file_keys; ++i)
            if (!seen[i]) return fail(ReadError::missing_field(file_keys[i]), "");
        return file;
    }
    if (value.is_array()) {
        const auto items = value.items();
        for (std::size_t i = 0; i < items.size() && i < file_keys.size(); ++i)
            BASE_TRY(read_field(i, items[i], file, "/" + std::to_string(i)));
        if (items.size() < required_file_keys)
            return fail(
                ReadError::invalid_length(items.size(), json::struct_with_elements("File", file_keys.size())),
                "");
        if (items.size() > file_keys.size()) {
            Failure surplus{ReadError::invalid_length(items.size(), "fewer elements in array"),
                            "/" + std::to_string(file_keys.size()), true};
            return std::unexpected(std::move(surplus));
        }
        return file;
    }
    return fail(ReadError::invalid_type(value, "struct File"), "");
}

std::string at_position(std::string_view message, json::Position at) {
    return fmt::format("{} at line {} column {}", message, at.line, at.column);
}

std::size_t base64_length(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

bool before(json::Position a, json::Position b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// The record read from the text, or the JSON reader's message with its position.
std::expected<FileRecord, std::string> parse_file(std::string_view text, json::Parsed& parsed) {
    std::optional<json::DuplicateKey> duplicate;
    for (const json::DuplicateKey& d : parsed.duplicates) {
        if (d.object_path.empty() && file_key_index(d.key) < file_keys.size()) {
            duplicate = d;
            break;
        }
    }
    auto file = read_file_record(parsed.value);
    if (file && !duplicate) return std::move(*file);
    std::optional<std::pair<std::string, json::Position>> failure;
    if (!file) {
        const Failure& f = file.error();
        const json::Position at = json::locate(text, f.pointer).value_or(json::Position{});
        failure.emplace(f.trailing ? std::string("trailing characters") : f.error.to_string(), at);
    }
    if (duplicate && (!failure || before(duplicate->position, failure->second)))
        failure.emplace(ReadError::duplicate_field(duplicate->key).to_string(), duplicate->position);
    return std::unexpected(at_position(failure->first, failure->second));
}

std::expected<void, LibraryItemError> check_item_count(const model::Document& document) {
    if (document.pages.size() != 1 || document.pages.front().items->size() > max_library_item_page_items)
        return std::unexpected(LibraryItemError(LibraryItemError::Kind::ItemCount));
    if (document.assets.size() > max_pictures)
        return std::unexpected(LibraryItemError(LibraryItemError::Kind::TooManyPictures));
    return {};
}

}  // namespace

std::string LibraryItemError::to_string() const {
    using enum Kind;
    switch (kind_) {
        case TooLarge:
            return "the library item is too large";
        case NotALibraryItem:
            return "this is not a library item";
        case NewerVersion:
            return "the library item is from a newer version";
        case ItemCount:
            return "the library item holds no items or too many";
        case TooManyPictures:
            return "too many pictures";
        case PicturesTooLarge:
            return "the pictures are too large";
        case PictureMissing:
            return "a picture's data is missing";
        case PictureDamaged:
            return "a picture is damaged";
        case Json:
        case Document:
        case Limits:
        case Write:
            return detail_;
    }
    return detail_;
}

std::expected<std::string, LibraryItemError> write_library_item(std::string_view name,
                                                                const model::Document& document) {
    using enum LibraryItemError::Kind;
    BASE_TRY(check_item_count(document));
    {
        // What the reader will check, on a copy: the item lists and stories are shared until changed.
        model::Document checked = document;
        if (auto limits = check_document(checked); !limits)
            return std::unexpected(LibraryItemError(Limits, limits.error().to_string()));
    }
    const std::string cut = truncate_chars(name, max_library_item_name);
    if (!base::utf8::is_valid(cut))
        return std::unexpected(LibraryItemError(Write, WriteError::invalid_text().to_string()));

    // By key text, byte by byte; of two pictures with one id the later stays.
    std::map<std::string, const model::PictureAsset*> pictures;
    for (const model::PictureAsset& asset : document.assets)
        pictures.insert_or_assign(std::to_string(asset.id), &asset);
    // Counted as the reader counts: the entry each picture finds, once for every picture.
    std::size_t picture_text = 0;
    for (const model::PictureAsset& asset : document.assets) {
        picture_text += base64_length(pictures.at(std::to_string(asset.id))->data->size());
        if (picture_text > max_library_item_picture_text)
            return std::unexpected(LibraryItemError(PicturesTooLarge));
    }

    std::string out;
    out += R"({"format":")";
    out += model::kLibraryFormat;
    out += R"(","version":)";
    out += std::to_string(library_version);
    out += R"(,"name":)";
    json::write_string(cut, out);
    out += R"(,"document":)";
    if (auto written = write_document_json(document, out); !written)
        return std::unexpected(LibraryItemError(Write, written.error().to_string()));
    out += R"(,"pictures":{)";
    // The whole size is known before any picture is encoded: keys are digits, Base64 needs no escapes.
    std::size_t size = out.size() + 2;
    for (const auto& [key, asset] : pictures) size += key.size() + 5 + base64_length(asset->data->size()) + 1;
    if (!pictures.empty()) size -= 1;
    if (size > max_library_item_bytes) return std::unexpected(LibraryItemError(TooLarge));
    out.reserve(size);
    bool first = true;
    for (const auto& [key, asset] : pictures) {
        if (!first) out += ',';
        first = false;
        json::write_string(key, out);
        out += ':';
        out += '"';
        out += base::base64::encode(std::span<const std::uint8_t>(asset->data->data(), asset->data->size()));
        out += '"';
    }
    out += "}}";
    if (out.size() != size) base::fatal("a library item's size is known before its pictures are encoded");
    return out;
}

std::expected<LibraryItem, LibraryItemError> read_library_item(std::string_view bytes) {
    using enum LibraryItemError::Kind;
    if (bytes.size() > max_library_item_bytes) return std::unexpected(LibraryItemError(TooLarge));
    auto parsed = json::parse(bytes);
    if (!parsed) return std::unexpected(LibraryItemError(Json, parsed.error().to_string()));
    auto file = parse_file(bytes, *parsed);
    if (!file) return std::unexpected(LibraryItemError(Json, std::move(file.error())));
    if (file->format != model::kLibraryFormat) return std::unexpected(LibraryItemError(NotALibraryItem));
    if (file->version > library_version) return std::unexpected(LibraryItemError(NewerVersion));

    auto document = document_from_json_value(*file->document);
    if (!document) return std::unexpected(LibraryItemError(Document, std::move(document.error())));
    BASE_TRY(check_item_count(*document));

    std::size_t picture_text = 0;
    for (model::PictureAsset& asset : document->assets) {
        const auto entry = file->pictures.find(std::to_string(asset.id));
        if (entry == file->pictures.end()) return std::unexpected(LibraryItemError(PictureMissing));
        picture_text += entry->second.size();
        if (picture_text > max_library_item_picture_text)
            return std::unexpected(LibraryItemError(PicturesTooLarge));
        auto decoded = base::base64::decode(entry->second);
        if (!decoded) return std::unexpected(LibraryItemError(PictureDamaged));
        asset.data = model::PictureBytes(std::move(*decoded));
    }
    if (auto limits = check_document(*document); !limits)
        return std::unexpected(LibraryItemError(Limits, limits.error().to_string()));
    return LibraryItem{truncate_chars(file->name, max_library_item_name), std::move(*document)};
}

}  // namespace doc_format
