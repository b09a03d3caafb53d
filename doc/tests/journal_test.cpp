#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "doc/durable_replace.hpp"
#include "doc/journal.hpp"
#include "doc/journal_restore.hpp"
#include "doc/tests/fixtures.hpp"
#include "doc_format/chunk_id.hpp"

namespace doc {
namespace {

using namespace fixtures;

// Counts the files written and fails from the given one on, as a full disk would.
struct CountingWriter {
    std::vector<std::string> written;
    std::size_t fail_from = SIZE_MAX;

    FileReplacer replacer() {
        return [this](const std::filesystem::path& path,
                      std::string_view bytes) -> std::expected<void, SystemError> {
            if (written.size() >= fail_from)
                return std::unexpected(SystemError::from_errno(ENOSPC, "disk full"));
            written.push_back(path.filename().string());
            return replace_file_durably(path, bytes);
        };
    }
};

std::set<std::string> files_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

std::string chunk_file(const PackageContents& contents, std::size_t index) {
    auto it = std::next(contents.chunks.begin(), static_cast<std::ptrdiff_t>(index));
    return doc_format::chunk_id_hex(it->first) + "." + it->second.kind;
}

class JournalTest : public ::testing::Test {
  protected:
    JournalFolder open() { return open_journal_dir(dir.path(), 7).value(); }
    std::filesystem::path chunks() const { return dir / "7.journal" / "chunks"; }

    TempDir dir;
    PackageContents contents = sample_contents();
};

TEST_F(JournalTest, WritesChunksOnceAndReadsBackVerified) {
    JournalFolder journal = open();
    CountingWriter writer;
    ASSERT_TRUE(write_journal(journal, contents, writer.replacer()).has_value());
    EXPECT_EQ(writer.written.size(), 3u);
    EXPECT_EQ(writer.written.back(), "state.json");

    contents.document = json(R"({"layout":{"pages":[1]},"settings":{"units":"points"},"assets":{}})");
    writer.written.clear();
    ASSERT_TRUE(write_journal(journal, contents, writer.replacer()).has_value());
    EXPECT_EQ(writer.written, std::vector<std::string>{"state.json"});

    // A journal opened again knows the chunk files on disk.
    JournalFolder reopened = open();
    EXPECT_EQ(reopened.known_chunks, journal.known_chunks);
    const auto read = read_journal(journal.folder);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_EQ(read->contents.document, contents.document);
    EXPECT_EQ(read->contents.parts, contents.parts);
    EXPECT_EQ(read->contents.chunks.size(), 2u);
    EXPECT_EQ(
        std::filesystem::status(journal.folder / "state.json").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(JournalTest, AChunkNoLongerUsedGoesAfterTheNewStateAndForeignFilesStay) {
    std::filesystem::create_directories(chunks());
    const std::string upper(64, 'A');
    write_file(chunks() / "readme.txt", "hello");
    write_file(chunks() / (upper + ".jpg"), "x");
    JournalFolder journal = open();
    EXPECT_TRUE(journal.known_chunks.empty());
    ASSERT_TRUE(write_journal(journal, contents).has_value());
    const std::string dropped = chunk_file(contents, 0);
    contents.chunks.erase(contents.chunks.begin());
    ASSERT_TRUE(write_journal(journal, contents).has_value());
    EXPECT_EQ(files_in(chunks()),
              (std::set<std::string>{"readme.txt", upper + ".jpg", chunk_file(contents, 0)}));
    EXPECT_FALSE(std::filesystem::exists(chunks() / dropped));
    EXPECT_EQ(read_journal(journal.folder).value().contents.chunks.size(), 1u);
}

TEST_F(JournalTest, AFailedWriteKeepsThePreviousJournalWhole) {
    JournalFolder journal = open();
    ASSERT_TRUE(write_journal(journal, contents).has_value());
    const auto before = read_journal(journal.folder).value();

    PackageContents next = contents;
    next.document = json(R"({"layout":{"next":1}})");
    doc_format::add_chunk(next.chunks, "bin", shared_bytes(std::vector<std::uint8_t>(100, 1)));
    doc_format::add_chunk(next.chunks, "bin", shared_bytes(std::vector<std::uint8_t>(100, 2)));
    next.chunks.erase(next.chunks.find(contents.chunks.begin()->first));
    for (std::size_t fail_from : {0u, 1u, 2u}) {
        JournalFolder attempt = journal;
        CountingWriter writer;
        writer.fail_from = fail_from;
        const auto result = write_journal(attempt, next, writer.replacer());
        ASSERT_FALSE(result.has_value());
        ASSERT_NE(result.error().get<ProjectFileError::Io>(), nullptr);
        EXPECT_EQ(attempt.known_chunks.size(),
                  journal.known_chunks.size() + std::min<std::size_t>(fail_from, 2));
        const auto after = read_journal(journal.folder);
        ASSERT_TRUE(after.has_value()) << fail_from;
        EXPECT_EQ(after->contents.document, before.contents.document);
        EXPECT_EQ(after->contents.chunks.size(), before.contents.chunks.size());
    }
}

TEST_F(JournalTest, FilesWhereFoldersBelongAndFoldersWhereFilesBelongFail) {
    std::filesystem::create_directories(dir / "7.journal");
    write_file(chunks(), "a file, not a folder");
    EXPECT_FALSE(open_journal_dir(dir.path(), 7).has_value());
    EXPECT_FALSE(open_journal_dir(std::nullopt, 7).has_value());

    TempDir other;
    JournalFolder journal = open_journal_dir(other.path(), 1).value();
    std::filesystem::create_directories(journal.folder / "state.json");
    const auto result = write_journal(journal, contents);
    ASSERT_FALSE(result.has_value());
    const auto* io = result.error().get<ProjectFileError::Io>();
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->error.code(), std::errc::is_a_directory);
    EXPECT_EQ(io->error.text(), "the target is a folder");
}

TEST(ReplaceFileDurably, KeepsPermissionsRefusesReadOnlyAndNeverWritesThroughALink) {
    TempDir dir;
    write_file(dir / "kept", "old");
    ::chmod((dir / "kept").c_str(), 0640);
    ASSERT_TRUE(replace_file_durably(dir / "kept", std::string_view("new")).has_value());
    EXPECT_EQ(read_file(dir / "kept").size(), 3u);
    struct stat info {};
    ::stat((dir / "kept").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    ::chmod((dir / "kept").c_str(), 0444);
    const auto refused = replace_file_durably(dir / "kept", std::string_view("x"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text(), "the file is read-only");

    write_file(dir / "outside", "untouched");
    std::filesystem::create_symlink(dir / "outside", dir / "link");
    ASSERT_TRUE(replace_file_durably(dir / "link", std::string_view("journal")).has_value());
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(read_file(dir / "outside").size(), 9u);
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"kept", "link", "outside"}));
}

}  // namespace
}  // namespace doc
