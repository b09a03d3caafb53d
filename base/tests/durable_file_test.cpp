#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/durable_file.hpp"
#include "base/sibling_replace.hpp"
#include "base/tests/temp_dir.hpp"

namespace fs = std::filesystem;

using base::testing::read_all;
using base::testing::TempDir;

TEST(DurableFile, ReplacesTheTargetAndLeavesNoTemporary) {
    TempDir dir;
    const fs::path target = dir.path / "preferences.json";
    ASSERT_TRUE(base::replace_file(target, "old").has_value());
    ASSERT_TRUE(base::replace_file(target, "new").has_value());
    EXPECT_EQ(read_all(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(DurableFile, AnUncommittedWriteKeepsTheOldContent) {
    TempDir dir;
    const fs::path target = dir.path / "doc.qrld";
    ASSERT_TRUE(base::replace_file(target, "saved").has_value());
    {
        auto file = base::DurableFile::create(target);
        ASSERT_TRUE(file.has_value());
        ASSERT_TRUE(file->write(std::string_view("half written")).has_value());
    }
    EXPECT_EQ(read_all(target), "saved");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(DurableFile, NothingPlantedBesideTheTargetIsWrittenThrough) {
    // A link and a second name of the user's file, at the names a fixed temporary would take.
    TempDir dir;
    const fs::path victim = dir.path / "victim";
    ASSERT_TRUE(base::replace_file(victim, "keep").has_value());
    fs::create_symlink(victim, dir.path / "target.tmp");
    fs::create_hard_link(victim, dir.path / "other.tmp");
    ASSERT_TRUE(base::replace_file(dir.path / "target", "attack").has_value());
    {
        auto file = base::DurableFile::create(dir.path / "other");
        ASSERT_TRUE(file.has_value());
        ASSERT_TRUE(file->write(std::string_view("attack")).has_value());
        ASSERT_TRUE(file->commit().has_value());
    }
    EXPECT_EQ(read_all(victim), "keep");
    EXPECT_EQ(read_all(dir.path / "target"), "attack");
    EXPECT_EQ(read_all(dir.path / "other"), "attack");
    EXPECT_EQ(fs::hard_link_count(victim), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 5);
}

TEST(DurableFile, ALinkOrPipeAtTheTargetIsReplacedAndAnotherUsersFolderLinkRefused) {
    TempDir dir;
    const fs::path victim = dir.path / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, dir.path / "linked");
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    for (const char* name : {"linked", "pipe"}) {
        const fs::path target = dir.path / name;
        auto replacing = std::async(std::launch::async, [&] { return base::replace_file(target, "new"); });
        const bool ended = replacing.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        if (!ended) ::close(::open(target.c_str(), O_RDONLY | O_NONBLOCK));  // lets a waiting open go
        ASSERT_TRUE(ended) << name;
        ASSERT_TRUE(replacing.get().has_value()) << name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << name;
        EXPECT_EQ(read_all(target), "new") << name;
    }
    EXPECT_EQ(read_all(victim), "keep");

    if (::getuid() != 0) return;  // another user's link needs root to make
    fs::create_directory(dir.path / "real");
    fs::create_directory_symlink("real", dir.path / "theirs");
    ASSERT_EQ(::lchown((dir.path / "theirs").c_str(), 65534, 65534), 0);
    const auto refused = base::replace_file(dir.path / "theirs" / "state.json", "new");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code.value(), EPERM);
    EXPECT_TRUE(fs::is_empty(dir.path / "real"));
}

TEST(SiblingReplace, ASiblingCutShortBeforeItsFinalBitsIsOpenToNobodyElse) {
    TempDir dir;
    const mode_t old_mask = ::umask(022);
    const pid_t child = ::fork();
    if (child == 0) {
        // Stopped by the kernel at the size limit, so the sibling stays as it was being written.
        const rlimit no_core{0, 0};
        const rlimit cut{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::setrlimit(RLIMIT_FSIZE, &cut);
        std::signal(SIGXFSZ, SIG_DFL);
        base::SiblingWrite how;
        how.folder = dir.path;
        how.name = [](int) { return std::string(".sibling.tmp"); };
        how.final_mode = 0640;
        (void)base::replace_through_sibling(dir.path / "private.pdf", std::string(8192, 'x'), how);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::umask(old_mask);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path / ".sibling.tmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
