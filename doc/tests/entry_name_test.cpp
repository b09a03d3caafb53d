#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/entry_name.hpp"

namespace doc {
namespace {

using Class = EntryName::Class;

const std::string digits64(64, 'a');

TEST(ChunkKind, FollowsTheKindRule) {
    for (const std::string& kind : std::vector<std::string>{"png", "bin", "7", std::string(16, 'z')}) {
        ASSERT_TRUE(parse_chunk_kind(kind).has_value()) << kind;
        EXPECT_EQ(*parse_chunk_kind(kind), kind);
    }
    for (const std::string& kind : std::vector<std::string>{"", std::string(17, 'a'), "PNG", "a-b", "a.b"}) {
        const auto parsed = parse_chunk_kind(kind);
        ASSERT_FALSE(parsed.has_value()) << kind;
        EXPECT_EQ(parsed.error(), ProjectFileError::damaged("bad chunk kind " + kind));
    }
}

TEST(PartName, FollowsThePartNameRule) {
    for (const std::string& name : std::vector<std::string>{"n", "notes_2", "a-b", std::string(64, 'x')})
        EXPECT_TRUE(valid_part_name(name));
    for (const std::string& name : std::vector<std::string>{"", std::string(65, 'x'), "Notes", "a.b"})
        EXPECT_FALSE(valid_part_name(name)) << name;
}

struct Classified {
    std::string name;
    Class cls;
    std::string carried;
};

TEST(EntryNames, AreClassified) {
    const Classified cases[] = {
        {"mimetype", Class::Mimetype, ""},
        {"manifest.json", Class::Manifest, ""},
        {"document.json", Class::Document, ""},
        {"thumbnail.png", Class::Thumbnail, ""},
        {"Mimetype", Class::Other, "Mimetype"},
        {"parts/notes.json", Class::Part, "notes"},
        {"chunks/" + digits64 + ".png", Class::Chunk, ""},
        {"chunks/", Class::Directory, ""},
        {"pictures/", Class::Directory, ""},
        {"parts/", Class::Directory, ""},
        {"extras/readme.txt", Class::Other, "extras/readme.txt"},
    };
    for (const Classified& c : cases) {
        const auto parsed = parse_entry_name(c.name);
        ASSERT_TRUE(parsed.has_value()) << c.name << ": " << parsed.error().to_string();
        EXPECT_EQ(parsed->cls, c.cls) << c.name;
        EXPECT_EQ(parsed->name, c.carried) << c.name;
    }
    const auto chunk = parse_entry_name("chunks/" + digits64 + ".png");
    EXPECT_EQ(doc_format::chunk_id_hex(chunk->chunk_id), digits64);
    EXPECT_EQ(chunk->kind, "png");
}

TEST(EntryNames, RefusedNamesQuoteTheWholeName) {
    const std::pair<std::string, std::string> cases[] = {
        {"/abs", "entry name /abs"},
        {"a//b", "entry name a//b"},
        {"a/../b", "entry name a/../b"},
        {"./a", "entry name ./a"},
        {"a//", "entry name a//"},
        {"has blank", "entry name has blank"},
        {"c:x", "entry name c:x"},
        {"back\\slash", "entry name back\\slash"},
        {"caf\xC3\xA9", "entry name caf\xC3\xA9"},
        {std::string(201, 'x'), "entry name " + std::string(201, 'x')},
        {"parts/Notes.json", "part name parts/Notes.json"},
        {"parts/.json", "part name parts/.json"},
        {"parts/a/b.json", "part name parts/a/b.json"},
        {"parts/notes.txt", "part name parts/notes.txt"},
        {"chunks/" + std::string(63, 'a') + ".png", "chunk name chunks/" + std::string(63, 'a') + ".png"},
        {"chunks/" + std::string(64, 'A') + ".png", "chunk name chunks/" + std::string(64, 'A') + ".png"},
        {"chunks/" + digits64, "chunk name chunks/" + digits64},
        {"chunks/" + digits64 + ".tar.gz", "bad chunk kind tar.gz"},
    };
    for (const auto& [name, detail] : cases) {
        const auto parsed = parse_entry_name(name);
        ASSERT_FALSE(parsed.has_value()) << name;
        EXPECT_EQ(parsed.error(), ProjectFileError::damaged(detail)) << name;
    }
    EXPECT_TRUE(parse_entry_name(std::string(200, 'x')).has_value());
}

TEST(EntryCompressionPolicy, StoresPackedKindsAndSmallEntries) {
    EXPECT_EQ(entry_compression("jpg", 10'000'000), EntryCompression::Stored);
    EXPECT_EQ(entry_compression("woff2", 1'000'000), EntryCompression::Stored);
    EXPECT_EQ(entry_compression("bin", 255), EntryCompression::Stored);
    EXPECT_EQ(entry_compression("bin", 256), EntryCompression::Zstd);
    EXPECT_EQ(entry_compression("JPG", 1000), EntryCompression::Zstd);
}

}  // namespace
}  // namespace doc
