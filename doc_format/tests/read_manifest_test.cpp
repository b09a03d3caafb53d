#include <gtest/gtest.h>

#include <string>

#include "doc_format/read_manifest.hpp"

namespace doc_format {
namespace {

using base::json::Value;

const std::string chunk_a = "0a" + std::string(62, '0');
const std::string chunk_f = "ff" + std::string(62, '1');

PackageManifest full_manifest() {
    PackageManifest m;
    m.format = "quirel";
    m.version = 3;
    m.min_reader = 2;
    m.app_version = "1.2.1";
    m.created = 1700000000;
    m.modified = 18446744073709551615u;
    m.parts["notes"] = PartInfo{12, {{"mime", Value("text/plain")}}};
    m.chunks[chunk_f] = ChunkInfo{"png", 4096, {}};
    m.chunks[chunk_a] = ChunkInfo{"jpg", 5, {{"note", Value("x")}}};
    m.thumbnail = "thumbnail.png";
    m.extra.insert("future", Value(1));
    return m;
}

std::string error_of(std::string_view text) {
    auto read = read_manifest_json(text);
    return read ? std::string("read") : read.error().to_string();
}

TEST(ReadManifest, WrittenFormsReadBackEqual) {
    const PackageManifest m = full_manifest();
    EXPECT_EQ(read_manifest_json(write_manifest_pretty(m)), m);
    std::string compact;
    write_manifest_json(m, compact);
    EXPECT_EQ(read_manifest_json(compact), m);

    PackageManifest bare = m;
    bare.parts.clear();
    bare.chunks.clear();
    bare.thumbnail.reset();
    bare.extra = {};
    EXPECT_EQ(read_manifest_json(write_manifest_pretty(bare)), bare);
}

TEST(ReadManifest, AnyOrderWhiteSpaceAndUnknownMembers) {
    const std::string text =
        " \r\n\t{ \"later\": {\"a\": [1, 2]}, \"modified\": 9, \"created\": 8, \"app_version\": \"1.1.7\",\n"
        "  \"min_reader\": 2, \"version\": 2, \"format\": \"quirel\", \"thumbnail\": null } \n";
    auto read = read_manifest_json(text);
    ASSERT_TRUE(read) << read.error().to_string();
    EXPECT_EQ(read->app_version, "1.1.7");
    EXPECT_EQ(read->created, 8u);
    EXPECT_TRUE(read->parts.empty());
    EXPECT_TRUE(read->chunks.empty());
    EXPECT_FALSE(read->thumbnail);
    ASSERT_EQ(read->extra.size(), 1u);
    ASSERT_NE(read->extra.find("later"), nullptr);
    // Unknown members go back after the known ones.
    std::string compact;
    write_manifest_json(*read, compact);
    EXPECT_EQ(compact, R"({"format":"quirel","version":2,"min_reader":2,"app_version":"1.1.7","created":8,)"
                       R"("modified":9,"parts":{},"chunks":{},"later":{"a":[1,2]}})");
}

constexpr std::string_view head =
    R"("format":"quirel","version":2,"min_reader":2,"app_version":"1.2.1","created":1,"modified":2)";

TEST(ReadManifest, ErrorTexts) {
    const std::string h(head);
    const std::string id = "\"" + chunk_a + "\"";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 1"},
        {"  \n ", "EOF while parsing a value at line 2 column 2"},
        {"[1]", "invalid type: sequence, expected struct Manifest at line 1 column 3"},
        {"\"quirel\"", "invalid type: string \"quirel\", expected struct Manifest at line 1 column 8"},
        {R"({"format":"quirel","version":2,"min_reader":2,"app_version":"1","modified":2})",
         "missing field `created` at line 1 column 77"},
        {R"({"min_reader":2})", "missing field `format` at line 1 column 16"},
        {"{" + h + R"(,"chunks":{},"chunks":{}})", "duplicate field `chunks` at line 1 column 106"},
        {"{" + h + R"(,"chunks":{)" + id + R"(:{"kind":"PNG","size":1}}})",
         "bad chunk kind PNG at line 1 column 183"},
        {"{" + h + R"(,"chunks":{)" + id + R"(:{"kind":"png"}}})",
         "missing field `size` at line 1 column 184"},
        {"{" + h + R"(,"chunks":{)" + id + R"(:{"size":1,"kind":"png","size":2}}})",
         "duplicate field `size` at line 1 column 194"},
        {"{" + h + R"(,"parts":{"p":{"mime":"x"}}})", "missing field `size` at line 1 column 118"},
        {R"({"format":"quirel","version":3.0})",
         "invalid type: floating point `3.0`, expected u32 at line 1 column 32"},
        {R"({"format":"quirel","version":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 39"},
        {R"({"format":"quirel","thumbnail":7})",
         "invalid type: integer `7`, expected a string at line 1 column 32"},
        {"{" + h + ",}", "trailing comma at line 1 column 94"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

TEST(ReadManifest, DeepNestingIsRefused) {
    const std::string deep = "{\"x\":" + std::string(200, '[') + std::string(200, ']') + "}";
    auto read = read_manifest_json(deep);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message(), "recursion limit exceeded");
}

}  // namespace
}  // namespace doc_format
