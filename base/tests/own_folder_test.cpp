#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "base/own_file.hpp"
#include "base/own_folder.hpp"
#include "base/sibling_replace.hpp"
#include "base/tests/temp_dir.hpp"

namespace fs = std::filesystem;

using base::testing::read_all;
using base::testing::TempDir;

TEST(OwnFolder, OpensThroughTheUsersLinksAndStopsAtOthers) {
    TempDir dir;
    fs::create_directories(dir.path / "real" / "inner");
    std::ofstream(dir.path / "file") << "x";
    fs::create_directory_symlink("real", dir.path / "mine");
    struct Case {
        const char* path;
        int error;  // 0: opened as real/inner
    };
    const Case cases[] = {
        {"mine/inner", 0},       {"mine/../real/inner", 0}, {"mine/absent", ENOENT},
        {"file/inner", ENOTDIR}, {"theirs/inner", EPERM},
    };
    const bool root = ::getuid() == 0;
    if (root) {
        fs::create_directory_symlink("real", dir.path / "theirs");
        ASSERT_EQ(::lchown((dir.path / "theirs").c_str(), 65534, 65534), 0);
    }
    for (const Case& c : cases) {
        if (c.error == EPERM && !root) continue;  // another user's link needs root to make
        const auto opened = base::open_own_folder(dir.path / c.path);
        if (c.error != 0) {
            ASSERT_FALSE(opened.has_value()) << c.path;
            EXPECT_EQ(opened.error().error, c.error) << c.path;
            if (c.error == EPERM) {
                EXPECT_EQ(opened.error().text, base::foreign_link_text);
            }
            continue;
        }
        ASSERT_TRUE(opened.has_value()) << c.path << ": " << opened.error().text;
        EXPECT_EQ(opened->path, dir.path / "real" / "inner") << c.path;
    }
}

TEST(OwnFolder, AFolderSwappedForALinkAfterItWasOpenedIsNotWrittenThrough) {
    // Whoever can write beside the folder moves it away and leaves a link to elsewhere in its place.
    TempDir dir;
    fs::create_directories(dir.path / "shared" / "out");
    fs::create_directory(dir.path / "elsewhere");
    auto folder = base::open_own_folder(dir.path / "shared" / "out");
    ASSERT_TRUE(folder.has_value()) << folder.error().text;
    base::SiblingWrite how;
    how.folder = folder->path;
    how.folder_fd = folder->fd.get();
    how.name = [&](int) {
        fs::rename(dir.path / "shared" / "out", dir.path / "shared" / "moved");
        fs::create_directory_symlink(dir.path / "elsewhere", dir.path / "shared" / "out");
        return std::string(".swap.tmp");
    };
    ASSERT_TRUE(base::replace_through_sibling(folder->path / "report.pdf", "bytes", how).has_value());
    EXPECT_EQ(read_all(dir.path / "shared" / "moved" / "report.pdf"), "bytes");
    EXPECT_TRUE(fs::is_empty(dir.path / "elsewhere"));
}

TEST(OwnFile, ReadsThroughTheUsersLinksAloneAndNeverWaitsOnAPipe) {
    TempDir dir;
    fs::create_directories(dir.path / "real");
    std::ofstream(dir.path / "real" / "file") << "kept";
    fs::create_directory_symlink("real", dir.path / "mine");
    fs::create_symlink("real/file", dir.path / "my-link");
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* path;
        int error;  // 0: reads "kept"
    };
    const Case cases[] = {
        {"real/file", 0},   {"mine/file", 0},      {"my-link", 0},         {"pipe", EINVAL},
        {"absent", ENOENT}, {"their-link", EPERM}, {"theirs/file", EPERM},
    };
    const bool root = ::getuid() == 0;
    if (root) {
        fs::create_symlink("real/file", dir.path / "their-link");
        fs::create_directory_symlink("real", dir.path / "theirs");
        ASSERT_EQ(::lchown((dir.path / "their-link").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::lchown((dir.path / "theirs").c_str(), 65534, 65534), 0);
    }
    for (const Case& c : cases) {
        if (c.error == EPERM && !root) continue;  // another user's link needs root to make
        auto opening = std::async(std::launch::async, [&] { return base::open_own_file(dir.path / c.path); });
        ASSERT_EQ(opening.wait_for(std::chrono::seconds(30)), std::future_status::ready) << c.path;
        auto opened = opening.get();
        if (c.error != 0) {
            ASSERT_FALSE(opened.has_value()) << c.path;
            EXPECT_EQ(opened.error().code.value(), c.error) << c.path;
            continue;
        }
        ASSERT_TRUE(opened.has_value()) << c.path << ": " << opened.error().text;
        const auto bytes = opened->read_all<char>(100);
        ASSERT_TRUE(bytes.has_value()) << c.path;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "kept") << c.path;
    }
}
