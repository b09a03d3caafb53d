#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/base64.hpp"
#include "base/json_parse.hpp"
#include "doc_format/content.hpp"
#include "doc_format/tests/fixtures.hpp"

namespace doc_format {
namespace {

using namespace fixtures;
using base::json::Value;
using Bytes = std::vector<std::uint8_t>;

model::PictureAsset picture(model::Id id, Bytes bytes) {
    model::PictureAsset asset;
    asset.id = id;
    asset.data = std::move(bytes);
    return asset;
}

Value parsed(const std::string& text) {
    auto result = base::json::parse(text);
    EXPECT_TRUE(result) << text;
    return result ? std::move(result->value) : Value();
}

std::string after_layout(const std::string& content) {
    return content.substr(content.find(",\"settings\""));
}

TEST(WriteContent, NewStateWithoutPictures) {
    const DocumentState state = document_from_layout(model::Document{});
    auto content = write_content(state, PackageInfo{});
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->content.starts_with(R"({"layout":{"setup":)"));
    EXPECT_EQ(after_layout(content->content), R"(,"settings":{"units":"millimetres"},"assets":{}})");
    EXPECT_TRUE(content->chunks.empty());
    EXPECT_TRUE(content->parts.empty());
    EXPECT_FALSE(content->thumbnail);
}

TEST(WriteContent, PicturesBecomeChunksOrderedByIdText) {
    model::Document document;
    const Bytes jpeg{0xFF, 0xD8, 0xFF, 0x01};
    document.assets = {picture(3, jpeg), picture(12, jpeg), picture(4, {}),
                       picture(5, {0x89, 0x50, 0x4E, 0x47})};
    DocumentState state = document_from_layout(std::move(document));
    PackageInfo package;
    package.created = 5;
    package.extra.insert("kept", Value(true));
    auto content = write_content(state, package);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->package, package);

    const std::string jpeg_id = chunk_id_hex(hash_chunk(jpeg));
    const std::string empty_id = chunk_id_hex(hash_chunk({}));
    const std::string png_id = chunk_id_hex(hash_chunk(Bytes{0x89, 0x50, 0x4E, 0x47}));
    EXPECT_EQ(after_layout(content->content),
              R"(,"settings":{"units":"millimetres"},"assets":{"12":{"chunk":")" + jpeg_id +
                  R"("},"3":{"chunk":")" + jpeg_id + R"("},"4":{"chunk":")" + empty_id +
                  R"("},"5":{"chunk":")" + png_id + R"("}}})");
    ASSERT_EQ(content->chunks.size(), 3u);
    EXPECT_EQ(content->chunks.at(hash_chunk(jpeg)).kind, "jpg");
    EXPECT_EQ(content->chunks.at(hash_chunk({})).kind, "bin");
    EXPECT_TRUE(content->chunks.at(hash_chunk({})).bytes->empty());
    // The chunk shares the asset's buffer rather than copying it.
    EXPECT_EQ(content->chunks.at(hash_chunk(jpeg)).bytes.get(), &*state.layout.assets[0].data);
}

TEST(WriteContent, PictureIdsAreKeptWithTheirBuffers) {
    model::Document document;
    document.assets = {picture(1, {1, 2, 3})};
    DocumentState state = document_from_layout(std::move(document));
    ASSERT_TRUE(write_content(state, {}));
    EXPECT_EQ(state.chunk_ids->size(), 1u);

    // A copy shares buffer and table: the id is looked up, not hashed again.
    DocumentState copy = clone_document_state(state);
    ASSERT_TRUE(write_content(copy, {}));
    EXPECT_EQ(copy.chunk_ids->size(), 1u);

    // A changed picture is a new buffer with its own id; the old one goes once nobody holds it.
    copy.layout.assets[0].data.make_mut().push_back(4);
    state = copy;
    auto content = write_content(state, {});
    ASSERT_TRUE(content);
    EXPECT_EQ(state.chunk_ids->size(), 1u);
    EXPECT_EQ(content->chunks.begin()->first, hash_chunk(Bytes{1, 2, 3, 4}));
}

TEST(WriteContent, UnknownMembersComeBackInOrder) {
    DocumentState state = document_from_layout(model::Document{});
    state.extra.insert("zeta", Value(1));
    state.extra.insert("alpha", Value("a"));
    state.extra.insert("layout", Value("would be read twice"));
    Settings& settings = settings_make_mut(state);
    settings.units = Units::Picas;
    settings.extra.insert("grid", Value(true));
    settings.extra.insert("units", Value("inches"));
    auto content = write_content(state, {});
    ASSERT_TRUE(content);
    EXPECT_EQ(after_layout(content->content),
              R"(,"settings":{"units":"picas","grid":true},"assets":{},"zeta":1,"alpha":"a"})");
}

TEST(WriteContent, TheContentParsesAndMatchesTheLayoutWriter) {
    const DocumentState state = document_from_layout(rich_document());
    auto content = write_content(state, {});
    ASSERT_TRUE(content);
    const Value root = parsed(content->content);
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.members()[0].key(), "layout");
    EXPECT_EQ(root.find("assets")->size(), 1u);
}

TEST(WriteContent, AnUnwritableDocumentFailsTheSave) {
    model::Document document;
    document.layers.push_back(model::Layer{});
    document.layers[0].name = "\xC0\x80";
    auto content = write_content(document_from_layout(std::move(document)), {});
    ASSERT_FALSE(content);
    EXPECT_EQ(content.error(), WriteError::invalid_text());
}

TEST(MigrateInlinePictures, MovesPicturesIntoChunks) {
    const Bytes png{0x89, 0x50, 0x4E, 0x47, 0x0D};
    Value root =
        parsed(R"({"layout":{"next_id":4},"pictures":{"3":")" + base::base64::encode(png) + R"("}})");
    ChunkMap chunks;
    ASSERT_TRUE(migrate_inline_pictures(root, chunks));
    EXPECT_EQ(compact(root),
              R"({"layout":{"next_id":4},"settings":{"units":"millimetres"},"assets":{"3":{"chunk":")" +
                  chunk_id_hex(hash_chunk(png)) + R"("}}})");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks.begin()->second.kind, "png");
    EXPECT_EQ(*chunks.begin()->second.bytes, png);
}

TEST(MigrateInlinePictures, LeftMembersFollowInTheirNewOrder) {
    Value root = parsed(R"({"layout":1,"pictures":{},"k1":1,"k2":2,"k3":3})");
    ChunkMap chunks;
    ASSERT_TRUE(migrate_inline_pictures(root, chunks));
    EXPECT_EQ(compact(root),
              R"({"layout":1,"settings":{"units":"millimetres"},"assets":{},"k3":3,"k2":2,"k1":1})");

    root = parsed(R"({"settings":{"units":"inches"},"layout":2})");
    ASSERT_TRUE(migrate_inline_pictures(root, chunks));
    EXPECT_EQ(compact(root), R"({"layout":2,"settings":{"units":"inches"},"assets":{}})");
}

TEST(MigrateInlinePictures, Failures) {
    std::string many = R"({"layout":1,"pictures":{)";
    for (int i = 0; i <= 20000; ++i) many += (i ? ",\"" : "\"") + std::to_string(i) + "\":\"\"";
    many += "}}";
    struct Case {
        std::string root;
        std::string error;
    };
    const Case cases[] = {
        {"[1]", "the document is not an object"},
        {R"({"pictures":{}})", "the document has no layout"},
        {R"({"layout":1,"pictures":[]})", "pictures is not a map"},
        {many, "too many pictures"},
        {R"({"layout":1,"pictures":{"1":7}})", "a picture is not text"},
        {R"({"layout":1,"pictures":{"1":"QQ"}})", "a picture's data is not base64"},
    };
    for (const Case& c : cases) {
        Value root = parsed(c.root);
        ChunkMap chunks;
        auto migrated = migrate_inline_pictures(root, chunks);
        ASSERT_FALSE(migrated) << c.root.substr(0, 40);
        EXPECT_EQ(migrated.error().to_string(), c.error);
        EXPECT_TRUE(root.is_null());
    }
}

TEST(MigrateInlinePictures, ChunksBeforeAFailureStay) {
    Value root = parsed(R"({"layout":1,"pictures":{"1":"AQID","2":false}})");
    ChunkMap chunks;
    EXPECT_FALSE(migrate_inline_pictures(root, chunks));
    EXPECT_EQ(chunks.size(), 1u);
}

}  // namespace
}  // namespace doc_format
