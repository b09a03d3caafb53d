#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "doc/journal_restore.hpp"
#include "doc/session_folder.hpp"
#include "doc/tests/fixtures.hpp"

namespace doc {
namespace {

using namespace fixtures;

// A session folder with one journalled entry per (number, saved_at).
void leave_work(const std::filesystem::path& folder, std::vector<std::pair<int, std::int64_t>> entries) {
    std::filesystem::create_directories(folder);
    for (const auto& [n, saved_at] : entries) {
        write_recovery_info(folder, n, {"work " + std::to_string(n), std::nullopt, saved_at});
        const auto journal = folder / (std::to_string(n) + ".journal");
        std::filesystem::create_directories(journal);
        write_file(journal / "state.json", "{}");
    }
}

std::vector<std::string> names_of(const GatheredWork& work) {
    std::vector<std::string> names;
    for (const auto& entry : work.entries) names.push_back(entry.name);
    return names;
}

TEST(SessionFolders, TheScanGathersDeadFoldersNewestFirstAndSkipsLiveOnes) {
    TempDir recovery;
    leave_work(recovery / "dead1", {{1, 100}, {2, 300}});
    leave_work(recovery / "dead2", {{3, 200}});
    leave_work(recovery / "live", {{4, 999}});
    std::filesystem::create_directories(recovery / "empty");
    write_file(recovery / "empty" / "session.lock", "");
    write_file(recovery / "stray-file", "");
    std::filesystem::create_directory_symlink(recovery / "dead2", recovery / "link");
    auto live = SessionLock::take(recovery / "live" / "session.lock");
    ASSERT_TRUE(live.has_value());

    const GatheredWork work = scan_recovery_folder(recovery.path());
    EXPECT_EQ(names_of(work), (std::vector<std::string>{"work 2", "work 3", "work 1"}));
    EXPECT_EQ(work.locks.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(recovery / "empty"));
    EXPECT_TRUE(std::filesystem::exists(recovery / "live" / "4.json"));

    // While the first scan holds what it offers, a second instance finds nothing to recover.
    EXPECT_TRUE(scan_recovery_folder(recovery.path()).entries.empty());
    EXPECT_TRUE(std::filesystem::exists(recovery / "dead1"));
}

// A crash during a journal's first write, after its record and before its state: the record names a
// copy that can never open. The scan clears it instead of offering it at every start, and keeps the
// folder's other work and what a later write gets through to.
TEST(SessionFolders, AJournalThatNeverGotItsStateIsClearedNotOffered) {
    TempDir recovery;
    leave_work(recovery / "dead", {{1, 100}, {2, 200}});
    std::filesystem::remove(recovery / "dead" / "2.journal" / "state.json");
    std::filesystem::create_directories(recovery / "dead" / "2.journal" / "chunks");
    write_file(recovery / "dead" / "2.journal" / "chunks" / "readme.txt", "");
    leave_work(recovery / "only", {{3, 300}});
    std::filesystem::remove(recovery / "only" / "3.journal" / "state.json");

    const GatheredWork work = scan_recovery_folder(recovery.path());
    EXPECT_EQ(names_of(work), std::vector<std::string>{"work 1"});
    EXPECT_FALSE(std::filesystem::exists(recovery / "dead" / "2.json"));
    EXPECT_FALSE(std::filesystem::exists(recovery / "dead" / "2.journal"));
    EXPECT_TRUE(std::filesystem::exists(recovery / "dead" / "1.journal" / "state.json"));
    EXPECT_FALSE(std::filesystem::exists(recovery / "only"));

    // The listing itself still names a record beside any journal folder.
    std::filesystem::create_directories(recovery / "listed" / "7.journal");
    write_recovery_info(recovery / "listed", 7, {"work 7", std::nullopt, 700});
    EXPECT_EQ(list_recovery_entries(recovery / "listed").size(), 1u);
}

TEST(SessionFolders, AnotherUsersFolderIsNeitherOfferedNorRemoved) {
    if (::getuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make";
    TempDir recovery;
    leave_work(recovery / "mine", {{1, 100}});
    leave_work(recovery / "theirs", {{2, 200}});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(recovery / "theirs"))
        ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::lchown((recovery / "theirs").c_str(), 65534, 65534), 0);
    EXPECT_EQ(names_of(scan_recovery_folder(recovery.path())), std::vector<std::string>{"work 1"});
    EXPECT_TRUE(std::filesystem::exists(recovery / "theirs" / "2.json"));
}

TEST(SessionFolders, OnlyARegularFileAtTheLocksNameIsTakenForALock) {
    struct Case {
        const char* name;
        void (*plant)(const std::filesystem::path& lock, const std::filesystem::path& decoy);
        bool taken;
    };
    const Case cases[] = {
        {"nothing", [](const auto&, const auto&) {}, true},
        {"a lock left by a dead instance", [](const auto& lock, const auto&) { write_file(lock, ""); }, true},
        {"a link", [](const auto& lock, const auto& decoy) { std::filesystem::create_symlink(decoy, lock); },
         false},
        {"a pipe", [](const auto& lock, const auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, false},
        {"a folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto lock = folder / "session.lock";
        const auto decoy = folder / "decoy";
        write_file(decoy, "keep");
        c.plant(lock, decoy);
        EXPECT_EQ(SessionLock::take(lock).has_value(), c.taken);
    }
}

// Runs `read` and waits for it a while; one stuck on a pipe is let go by writing to it, and fails.
bool ends_without_waiting(const std::filesystem::path& pipe, const std::function<void()>& read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
    done.wait();
    return false;
}

TEST(SessionFolders, APipeAtARecordsNameHoldsNeitherTheScanNorARestore) {
    struct Case {
        const char* name;
        const char* pipe;  // in the dead instance's folder
        std::function<void(const std::filesystem::path& recovery)> read;
    };
    const Case cases[] = {
        {"the record gathered at start", "2.json",
         [](const auto& recovery) {
             EXPECT_EQ(names_of(scan_recovery_folder(recovery)), std::vector<std::string>{"work 1"});
         }},
        {"the journal's state restored", "1.journal/state.json",
         [](const auto& recovery) {
             EXPECT_FALSE(read_journal(recovery / "dead" / "1.journal").has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir recovery;
        leave_work(recovery / "dead", {{1, 100}});
        std::filesystem::create_directories(recovery / "dead" / "2.journal");
        const auto pipe = recovery / "dead" / c.pipe;
        std::filesystem::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        EXPECT_TRUE(ends_without_waiting(pipe, [&] { c.read(recovery.path()); }));
    }
}

TEST(SessionFolders, EqualTimesKeepTheirGatheringOrder) {
    TempDir recovery;
    leave_work(recovery / "a", {{1, 50}, {2, 50}, {3, 60}});
    const auto work = scan_recovery_folder(recovery.path());
    ASSERT_EQ(work.entries.size(), 3u);
    EXPECT_EQ(work.entries[0].name, "work 3");
    const auto first = list_recovery_entries(recovery / "a");
    std::vector<std::string> listed;
    for (const auto& entry : first)
        if (entry.saved_at == 50) listed.push_back(entry.name);
    EXPECT_EQ((std::vector<std::string>{work.entries[1].name, work.entries[2].name}), listed);
}

TEST(SessionFolders, AMissingRecoveryFolderGathersNothingAndTheClaimCreatesIt) {
    TempDir data;
    const auto recovery = data / "recovery";
    EXPECT_TRUE(scan_recovery_folder(recovery).entries.empty());

    auto claimed = claim_session_folder(recovery);
    ASSERT_TRUE(claimed.has_value());
    const std::string name = claimed->path.filename().string();
    EXPECT_EQ(name.size(), 16u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(claimed->path.parent_path(), recovery);
    EXPECT_FALSE(SessionLock::take(claimed->path / "session.lock").has_value());

    // A second instance claims a folder of its own and leaves the first one alone.
    auto second = claim_session_folder(recovery);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->path, claimed->path);
    leave_work(claimed->path, {{1, 1}});
    EXPECT_TRUE(scan_recovery_folder(recovery).entries.empty());

    // Once the instance is gone its work is found.
    claimed.reset();
    EXPECT_EQ(scan_recovery_folder(recovery).entries.size(), 1u);
}

TEST(SessionFolders, AFileWhereTheRecoveryFolderShouldBeClaimsNothing) {
    TempDir data;
    write_file(data / "recovery", "not a folder");
    EXPECT_TRUE(scan_recovery_folder(data / "recovery").entries.empty());
    EXPECT_FALSE(claim_session_folder(data / "recovery").has_value());
}

}  // namespace
}  // namespace doc
