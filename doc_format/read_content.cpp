#include <map>

#include "base/try.hpp"
#include "doc_format/chunk_id.hpp"
#include "doc_format/content.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/detail/read_root.hpp"
#include "doc_format/limits.hpp"
#include "doc_format/read_document.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {

namespace {

namespace json = base::json;

constexpr std::array<std::string_view, 3> root_keys = {"layout", "settings", "assets"};
constexpr Schema root_schema{"DocumentJson", root_keys, bits({0}), bits({0}), true};
constexpr std::array<std::string_view, 1> settings_keys = {"units"};
constexpr Schema settings_schema{"Settings", settings_keys, 0, 0, true};
constexpr std::array<std::string_view, 1> asset_keys = {"chunk"};
constexpr Schema asset_schema{"AssetJson", asset_keys, 1, 1};

}  // namespace

Read<Root> read_root(const Value& value) {
    Root root;
    BASE_TRY(read_record(
        value, root_schema,
        [&](std::size_t i, const Value& v) -> Ok {
            if (i == 0) {
                root.layout = &v;
                return {};
            }
            if (i == 1) {
                if (!v.is_object()) return std::unexpected(ReadError::invalid_type(v, "struct Settings"));
                return read_record(
                    v, settings_schema,
                    [&](std::size_t, const Value& u) -> Ok {
                        return put(read_unit_enum<Units>(u, names::units), root.settings.units);
                    },
                    &root.settings.extra);
            }
            if (!v.is_object()) return std::unexpected(ReadError::invalid_type(v, "a map"));
            for (const auto& member : v.members()) {
                std::optional<ChunkId> id;
                BASE_TRY(read_record(member.value, asset_schema, [&](std::size_t, const Value& c) -> Ok {
                    BASE_TRY_INTO(text, json::read_string(c));
                    id = parse_chunk_id(*text);
                    if (!id) return std::unexpected(ReadFailure(std::string("not a chunk id")));
                    return {};
                }));
                root.assets.insert_or_assign(std::string(member.key()), *id);
            }
            return {};
        },
        &root.extra));
    return root;
}

std::expected<DocumentState, std::string> finish_content(Root root, model::Document document,
                                                         const ChunkMap& chunks, ReadFacts facts) {
    if (document.assets.size() > max_pictures) return std::unexpected(std::string("too many pictures"));
    DocumentState state;
    for (layout::model::PictureAsset& asset : document.assets) {
        const auto entry = root.assets.find(std::to_string(asset.id));
        const auto chunk = entry == root.assets.end() ? chunks.end() : chunks.find(entry->second);
        if (chunk == chunks.end() || !chunk->second.bytes)
            return std::unexpected(std::string("a picture's data is missing"));
        asset.data = layout::model::PictureBytes(chunk->second.bytes);
    }
    if (auto checked = check_document(document, facts); !checked)
        return std::unexpected(checked.error().to_string());
    state.layout = std::move(document);
    state.extra = std::move(root.extra);
    state.settings = base::Cow<Settings>(std::move(root.settings));
    return state;
}

}  // namespace doc_format::detail

namespace doc_format {

std::expected<DocumentState, std::string> read_content(const base::json::Value& content,
                                                       const ChunkMap& chunks) {
    auto root = detail::read_root(content);
    if (!root) return std::unexpected("document: " + root.error().message);
    if (root->assets.size() > max_pictures) return std::unexpected(std::string("too many pictures"));
    auto document = document_from_json_value(*root->layout);
    if (!document) return std::unexpected("layout: " + document.error());
    return detail::finish_content(std::move(*root), std::move(*document), chunks);
}

}  // namespace doc_format
