#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "doc/journal.hpp"
#include "doc/journal_restore.hpp"
#include "doc/tests/fixtures.hpp"
#include "doc_format/chunk_id.hpp"

namespace doc {
namespace {

using namespace fixtures;

// Generation g of a document: a picture every generation shares and one of its own.
PackageContents generation(int g) {
    PackageContents contents;
    contents.document = json(fmt::format(R"({{"layout":{{}},"generation":{}}})", g));
    doc_format::add_chunk(contents.chunks, "jpg", shared_bytes(jpeg_like(32 * 1024, 0)));
    auto own = jpeg_like(64 * 1024, static_cast<std::uint8_t>(g));
    own[3] = static_cast<std::uint8_t>(g >> 8);
    own[4] = static_cast<std::uint8_t>(g);
    doc_format::add_chunk(contents.chunks, "jpg", shared_bytes(std::move(own)));
    return contents;
}

std::set<doc_format::ChunkId> ids_of(const PackageContents& contents) {
    std::set<doc_format::ChunkId> ids;
    for (const auto& [id, chunk] : contents.chunks) ids.insert(id);
    return ids;
}

// Journals generations first, first + 1, ... in a child, telling the parent after each completed
// write; the child is killed after `delay`, or left to write `count` generations. Gives the last
// generation reported complete, or 0.
int journal_in_child(const std::filesystem::path& session, int first, int count,
                     std::optional<std::chrono::microseconds> delay) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        auto journal = open_journal_dir(session, 1);
        if (!journal) ::_exit(1);
        for (int g = first; g < first + count; ++g) {
            if (!write_journal(*journal, generation(g))) ::_exit(1);
            if (::write(pipe_ends[1], &g, sizeof g) != sizeof g) ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    if (delay) {
        std::this_thread::sleep_for(*delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    int last = 0;
    for (int g = 0; ::read(pipe_ends[0], &g, sizeof g) == sizeof g;) last = g;
    ::close(pipe_ends[0]);
    return last;
}

TEST(JournalCrash, AKilledJournalWriteLosesNothingUpToTheLastCompletedWrite) {
    TempDir dir;
    const auto journal_folder = dir / "1.journal";
    constexpr int per_child = 12;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(journal_in_child(dir.path(), 1, per_child, std::nullopt), per_child);
    const auto run_time =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    int next = per_child + 1;
    int completed = per_child;
    constexpr int points = 40;
    for (int point = 0; point < points; ++point) {
        // Kills spread over a whole run of the child, its start included.
        const int last = journal_in_child(dir.path(), next, per_child, run_time * point / points);
        if (last > 0) completed = last;

        const auto read = read_journal(journal_folder);
        ASSERT_TRUE(read.has_value())
            << "after a kill at point " << point << ": " << read.error().to_string();
        const int found = static_cast<int>(read->contents.document.find("generation")->as_u64());
        // The write running when the kill came may have completed unreported.
        ASSERT_GE(found, completed) << "after a kill at point " << point;
        ASSERT_LE(found, std::max(completed, next - 1) + 1) << "after a kill at point " << point;
        EXPECT_EQ(ids_of(read->contents), ids_of(generation(found))) << "after a kill at point " << point;
        completed = found;
        next += per_child;
    }
}

}  // namespace
}  // namespace doc
