#include "doc_format/content.hpp"

#include <array>
#include <charconv>

#include "base/base64.hpp"
#include "doc_format/detail/put.hpp"

namespace doc_format {
namespace {

using base::json::Value;

constexpr std::array<std::string_view, 3> root_keys = {"layout", "settings", "assets"};
constexpr std::array<std::string_view, 1> settings_keys = {"units"};

std::string decimal(std::uint64_t n) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

Value asset_entry(const ChunkId& id) {
    Value entry = Value::object(1);
    entry.insert("chunk", Value(chunk_id_hex(id)));
    return entry;
}

}  // namespace

std::expected<DocumentContent, WriteError> write_content(const DocumentState& state,
                                                         const PackageInfo& package) {
    DocumentContent result;
    result.package = package;

    // Ordered by the id's decimal text, byte by byte: "12" comes before "3".
    std::map<std::string, ChunkId> assets;
    for (const layout::model::PictureAsset& asset : state.layout.assets) {
        ChunkBytes bytes = asset.data.shared();
        const ChunkId id = state.chunk_ids->id_of(bytes);
        std::string kind = chunk_kind_of(*bytes);
        add_chunk(result.chunks, id, std::move(kind), std::move(bytes));
        assets.insert_or_assign(decimal(asset.id), id);
    }
    state.chunk_ids->release_unused();

    auto written = detail::build_bytes(result.content, [&](detail::ByteOut& out) {
        out.begin_object();
        out.key("layout");
        detail::put_document(out, state.layout);
        out.key("settings");
        out.begin_object();
        out.key("units");
        out.text(units_name(state.settings->units));
        detail::put_extra(out, state.settings->extra, settings_keys);
        out.end_object();
        out.key("assets");
        out.begin_object();
        for (const auto& [name, id] : assets) {
            out.key(name);
            out.begin_object();
            out.key("chunk");
            out.text(chunk_id_hex(id));
            out.end_object();
        }
        out.end_object();
        detail::put_extra(out, state.extra, root_keys);
        out.end_object();
    });
    if (!written) return std::unexpected(written.error());
    return result;
}

std::string MigrationError::to_string() const {
    switch (kind_) {
        case Kind::NotAnObject:
            return "the document is not an object";
        case Kind::NoLayout:
            return "the document has no layout";
        case Kind::PicturesNotAMap:
            return "pictures is not a map";
        case Kind::TooManyPictures:
            return "too many pictures";
        case Kind::PictureNotText:
            return "a picture is not text";
        case Kind::PictureTooLarge:
            return "a picture is too large";
        case Kind::PictureNotBase64:
            return "a picture's data is not base64";
    }
    return "the document could not be upgraded";
}

std::expected<void, MigrationError> migrate_inline_pictures(Value& root, ChunkMap& chunks) {
    using Kind = MigrationError::Kind;
    Value old = std::move(root);
    root = Value();
    if (!old.is_object()) return std::unexpected(MigrationError(Kind::NotAnObject));
    std::optional<Value> layout = old.remove("layout");
    if (!layout) return std::unexpected(MigrationError(Kind::NoLayout));

    Value assets = Value::object();
    if (std::optional<Value> pictures = old.remove("pictures")) {
        if (!pictures->is_object()) return std::unexpected(MigrationError(Kind::PicturesNotAMap));
        if (pictures->size() > max_pictures) return std::unexpected(MigrationError(Kind::TooManyPictures));
        for (const base::json::Member& picture : pictures->members()) {
            if (!picture.value.is_string()) return std::unexpected(MigrationError(Kind::PictureNotText));
            const std::string_view text = picture.value.as_string();
            if (text.size() > max_inline_picture_text)
                return std::unexpected(MigrationError(Kind::PictureTooLarge));
            auto decoded = base::base64::decode(text);
            if (!decoded) return std::unexpected(MigrationError(Kind::PictureNotBase64));
            auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*decoded));
            const ChunkId id = add_chunk(chunks, chunk_kind_of(*bytes), bytes);
            assets.insert(picture.key(), asset_entry(id));
        }
    }

    Value settings = Value::object(1);
    settings.insert("units", Value(units_name(Units::Millimetres)));
    Value upgraded = Value::object(3 + old.size());
    upgraded.insert("layout", std::move(*layout));
    upgraded.insert("settings", std::move(settings));
    upgraded.insert("assets", std::move(assets));
    for (base::json::Member& member : old.members()) upgraded.insert(member.key(), std::move(member.value));
    root = std::move(upgraded);
    return {};
}

}  // namespace doc_format
