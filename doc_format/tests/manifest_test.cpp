#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "doc_format/manifest.hpp"

namespace doc_format {
namespace {

using base::json::Value;

PackageManifest one_chunk_manifest() {
    PackageManifest m;
    m.format = std::string(package_format);
    m.version = format_version;
    m.min_reader = format_version;
    m.app_version = std::string(app_version);
    m.created = 1700000000;
    m.modified = 1700000100;
    m.chunks["af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"] = ChunkInfo{"png", 0, {}};
    m.thumbnail = "thumbnail.png";
    return m;
}

TEST(Manifest, PrettyFormHasSixteenLines) {
    const std::string pretty = write_manifest_pretty(one_chunk_manifest());
    EXPECT_EQ(pretty,
              "{\n"
              "  \"format\": \"quirel\",\n"
              "  \"version\": 2,\n"
              "  \"min_reader\": 2,\n"
              "  \"app_version\": \"1.2.1\",\n"
              "  \"created\": 1700000000,\n"
              "  \"modified\": 1700000100,\n"
              "  \"parts\": {},\n"
              "  \"chunks\": {\n"
              "    \"af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262\": {\n"
              "      \"kind\": \"png\",\n"
              "      \"size\": 0\n"
              "    }\n"
              "  },\n"
              "  \"thumbnail\": \"thumbnail.png\"\n"
              "}");
    EXPECT_EQ(std::count(pretty.begin(), pretty.end(), '\n') + 1, 16);
}

TEST(Manifest, CompactFormKeepsOrderAndUnknownMembers) {
    PackageManifest m = one_chunk_manifest();
    m.chunks.clear();
    m.chunks["ff" + std::string(62, '0')] = ChunkInfo{"bin", 3, {{"note", Value("x")}}};
    m.chunks["0a" + std::string(62, '0')] = ChunkInfo{"jpg", 5, {{"size", Value(99)}}};
    m.parts["notes"] = PartInfo{12, {}};
    m.thumbnail.reset();
    m.extra.insert("future", Value(1));
    m.extra.insert("format", Value("other"));
    std::string out;
    write_manifest_json(m, out);
    EXPECT_EQ(out,
              R"({"format":"quirel","version":2,"min_reader":2,"app_version":"1.2.1","created":1700000000,)"
              R"("modified":1700000100,"parts":{"notes":{"size":12}},"chunks":{)"
              R"("0a00000000000000000000000000000000000000000000000000000000000000":{"kind":"jpg","size":5},)"
              R"("ff00000000000000000000000000000000000000000000000000000000000000":{"kind":"bin","size":3,)"
              R"("note":"x"}},"future":1})");
}

}  // namespace
}  // namespace doc_format
