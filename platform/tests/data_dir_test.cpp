#include "platform/data_dir.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/tests/environment_guard.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

class DataDir : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("folvane-data-dir-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    static unsigned mode_of(const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 0777;
    }

    fs::path root_;
};

TEST_F(DataDir, UsesAnAbsoluteXdgDataHomeAndCreatesThePrivateFolder) {
    testing::EnvironmentGuard xdg("XDG_DATA_HOME", (root_ / "share").string());
    const auto folder = data_dir();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, root_ / "share" / "org.folvane.Folvane");
    EXPECT_TRUE(fs::is_directory(*folder));
    EXPECT_EQ(mode_of(*folder), 0700u);
    EXPECT_EQ(mode_of(root_ / "share"), 0700u);
    EXPECT_EQ(logs_dir(), *folder / "logs");
}

TEST_F(DataDir, FallsBackToHomeWhenXdgDataHomeIsUnsetEmptyOrRelative) {
    testing::EnvironmentGuard home("HOME", root_.string());
    for (std::optional<std::string> xdg : {std::optional<std::string>(), std::optional<std::string>(""),
                                           std::optional<std::string>("relative/share")}) {
        testing::EnvironmentGuard guard("XDG_DATA_HOME", xdg);
        EXPECT_EQ(data_dir(), root_ / ".local" / "share" / "org.folvane.Folvane") << xdg.value_or("unset");
    }
}

TEST_F(DataDir, AnEmptyHomeFallsBackToTheUserDatabase) {
    testing::EnvironmentGuard xdg("XDG_DATA_HOME", std::nullopt);
    testing::EnvironmentGuard home("HOME", "");
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') {
        EXPECT_FALSE(home_dir());
        EXPECT_FALSE(data_dir());
    } else {
        EXPECT_EQ(home_dir(), fs::path(entry->pw_dir));
    }
}

TEST_F(DataDir, CreatePrivateFoldersKeepsExistingFoldersAndRefusesAFile) {
    const fs::path nested = root_ / "a" / "b" / "c";
    ASSERT_TRUE(create_private_folders(nested));
    EXPECT_EQ(mode_of(root_ / "a"), 0700u);
    EXPECT_EQ(mode_of(nested), 0700u);
    EXPECT_TRUE(create_private_folders(nested));

    std::FILE* file = std::fopen((root_ / "plain").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_FALSE(create_private_folders(root_ / "plain"));
    EXPECT_FALSE(create_private_folders(root_ / "plain" / "below"));
}

TEST_F(DataDir, AFolderOthersMayWriteInIsNarrowedAndOneOfAnotherUserIsNotUsed) {
    testing::EnvironmentGuard xdg("XDG_DATA_HOME", (root_ / "share").string());
    const fs::path folder = root_ / "share" / "org.folvane.Folvane";
    fs::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_EQ(data_dir(), folder);
    EXPECT_EQ(mode_of(folder), 0755u);

    if (::getuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make";
    const auto their_folder = [](const fs::path& path) {
        fs::create_directories(path);
        EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    };
    their_folder(root_ / "theirs" / "org.folvane.Folvane");
    their_folder(root_ / "elsewhere");
    fs::create_directories(root_ / "linked");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "linked" / "org.folvane.Folvane");
    // Their link to a folder of the user's, left in a data home others could write in.
    fs::create_directories(root_ / "mine");
    fs::create_directories(root_ / "planted");
    fs::create_directory_symlink(root_ / "mine", root_ / "planted" / "org.folvane.Folvane");
    ASSERT_EQ(::lchown((root_ / "planted" / "org.folvane.Folvane").c_str(), 65534, 65534), 0);
    for (const fs::path& data_home : {root_ / "theirs", root_ / "linked", root_ / "planted"}) {
        testing::EnvironmentGuard other("XDG_DATA_HOME", data_home.string());
        EXPECT_FALSE(data_dir()) << data_home;
        EXPECT_FALSE(logs_dir()) << data_home;
    }
}

}  // namespace
}  // namespace platform
