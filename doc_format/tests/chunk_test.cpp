#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_format/chunk_id.hpp"
#include "doc_format/chunk_map.hpp"

namespace doc_format {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ChunkId, EmptyInputHasThePublishedDigestAndRoundTrips) {
    const ChunkId id = hash_chunk({});
    const std::string hex = chunk_id_hex(id);
    EXPECT_EQ(hex, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    EXPECT_EQ(parse_chunk_id(hex), id);

    std::string upper = hex;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(parse_chunk_id(upper), std::nullopt);
    EXPECT_EQ(parse_chunk_id(hex.substr(0, 63)), std::nullopt);
    EXPECT_EQ(parse_chunk_id(hex + "0"), std::nullopt);
    EXPECT_EQ(parse_chunk_id(std::string(63, '0') + "g"), std::nullopt);
}

TEST(ChunkId, IdsOrderLikeTheirText) {
    const ChunkId a = *parse_chunk_id("0f" + std::string(62, '0'));
    const ChunkId b = *parse_chunk_id("f0" + std::string(62, '0'));
    EXPECT_LT(a, b);
    EXPECT_LT(chunk_id_hex(a), chunk_id_hex(b));
}

TEST(ChunkKind, FollowsTheKindRule) {
    for (std::string kind : {"png", "bin", "7", "abcdefghij012345"}) EXPECT_EQ(parse_chunk_kind(kind), kind);
    for (std::string kind : {"", "abcdefghij0123456", "PNG", "a-b", "a.b"}) {
        auto parsed = parse_chunk_kind(kind);
        ASSERT_FALSE(parsed) << kind;
        EXPECT_EQ(parsed.error().to_string(), "bad chunk kind " + kind);
    }
}

TEST(ChunkKind, IsChosenFromTheFirstBytes) {
    struct Case {
        Bytes bytes;
        std::string kind;
    };
    const Case cases[] = {
        {{0x89, 0x50, 0x4E, 0x47}, "png"},
        {{0x89, 0x50, 0x4E}, "bin"},
        {{0xFF, 0xD8, 0xFF}, "jpg"},
        {{0xFF, 0xD8}, "bin"},
        {{}, "bin"},
        {{'G', 'I', 'F', '8'}, "bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(chunk_kind_of(c.bytes), c.kind);
}

TEST(ChunkMap, EqualBytesAreStoredOnce) {
    ChunkMap chunks;
    auto first = std::make_shared<const Bytes>(Bytes{1, 2, 3});
    auto same = std::make_shared<const Bytes>(Bytes{1, 2, 3});
    const ChunkId a = add_chunk(chunks, "bin", first);
    const ChunkId b = add_chunk(chunks, "png", same);
    EXPECT_EQ(a, b);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks.at(a).kind, "bin");
    EXPECT_EQ(chunks.at(a).bytes, first);
}

}  // namespace
}  // namespace doc_format
