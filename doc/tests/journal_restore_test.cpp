#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "doc/journal.hpp"
#include "doc/journal_restore.hpp"
#include "doc/tests/fixtures.hpp"
#include "doc_format/chunk_id.hpp"

namespace doc {
namespace {

using namespace fixtures;

// A journal written by the writer, whose state file the tests then rewrite.
class JournalRestoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal = open_journal_dir(dir.path(), 1).value();
        write_and_load();
    }
    void write_and_load() {
        ASSERT_TRUE(write_journal(journal, contents).has_value());
        const auto bytes = read_file(journal.folder / "state.json");
        state = base::json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                    .value()
                    .value;
    }
    void write_state(std::string_view text) { write_file(journal.folder / "state.json", text); }
    std::string member(std::string_view key) const { return base::json::write_compact(*state.find(key)); }
    std::expected<VerifiedPackage, ProjectFileError> read() const { return read_journal(journal.folder); }
    std::string damaged_detail() const {
        const auto result = read();
        if (result) return "read";
        const auto* damaged = result.error().get<ProjectFileError::Damaged>();
        return damaged ? damaged->detail : result.error().debug_string();
    }

    TempDir dir;
    PackageContents contents = sample_contents();
    JournalFolder journal;
    base::json::Value state;
};

TEST_F(JournalRestoreTest, AcceptsTheArrayFormAndUnknownKeys) {
    write_state(R"({"later":[1,2],"document":)" + member("document") + R"(,"manifest":)" +
                member("manifest") + R"(,"parts":)" + member("parts") + "}  \n");
    auto extra = read();
    ASSERT_TRUE(extra.has_value()) << extra.error().to_string();
    EXPECT_EQ(extra->contents.parts, contents.parts);

    contents.parts.clear();
    write_and_load();
    write_state("[" + member("manifest") + "," + member("document") + "]");
    auto array = read();
    ASSERT_TRUE(array.has_value()) << array.error().to_string();
    EXPECT_TRUE(array->contents.parts.empty());
    EXPECT_EQ(array->contents.chunks.size(), 2u);
}

TEST_F(JournalRestoreTest, RefusesMalformedStates) {
    const std::string manifest = member("manifest");
    const std::string document = member("document");
    std::string upper_chunk = manifest;
    const std::string first_id = doc_format::chunk_id_hex(contents.chunks.begin()->first);
    std::string upper_id = first_id;
    for (char& c : upper_id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper_chunk.replace(upper_chunk.find(first_id), first_id.size(), upper_id);
    struct Case {
        std::string state;
        std::string detail_prefix;
    };
    const std::vector<Case> cases = {
        {R"({"manifest":)" + manifest + R"(,"document":)" + document + R"(,"document":{}})",
         "journal state: duplicate field `document`"},
        {R"({"document":)" + document + "}", "journal state: missing field `manifest`"},
        {R"({"manifest":)" + manifest + "}", "journal state: missing field `document`"},
        {"[" + manifest + "," + document + "] x", "journal state: trailing characters"},
        {"[" + manifest + "," + document + R"(,{"Notes":{}}])", "part name Notes"},
        {"[" + upper_chunk + "," + document + "]", "chunk id " + upper_id},
    };
    for (const Case& c : cases) {
        write_state(c.state);
        EXPECT_TRUE(damaged_detail().starts_with(c.detail_prefix)) << damaged_detail() << "\n" << c.state;
    }
}

TEST_F(JournalRestoreTest, AMissingOrChangedChunkFails) {
    const auto& [id, chunk] = *contents.chunks.begin();
    const auto file = journal.folder / "chunks" / (doc_format::chunk_id_hex(id) + "." + chunk.kind);
    auto bytes = read_file(file);
    bytes[10] ^= std::byte{1};
    write_file(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(damaged_detail().find("does not match its content") != std::string::npos) << damaged_detail();

    std::filesystem::remove(file);
    const auto missing = read();
    ASSERT_FALSE(missing.has_value());
    const auto* io = missing.error().get<ProjectFileError::Io>();
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->error.code(), std::errc::no_such_file_or_directory);
}

TEST(ReadFileBounded, ReadsUpToTheLimitAndNoFurther) {
    TempDir dir;
    write_file(dir / "ten", "0123456789");
    EXPECT_EQ(read_file_bounded(dir / "ten", 10).value().size(), 10u);
    EXPECT_EQ(read_file_bounded(dir / "ten", 9).error(),
              ProjectFileError::limit((dir / "ten").string() + " is 10 bytes"));
    EXPECT_NE(read_file_bounded(dir / "none", 9).error().get<ProjectFileError::Io>(), nullptr);
    EXPECT_NE(read_file_bounded(dir.path(), 1 << 20).error().get<ProjectFileError::Io>(), nullptr);
}

}  // namespace
}  // namespace doc
