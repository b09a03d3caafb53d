#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <future>

#include "platform/documents_dir.hpp"
#include "platform/tests/environment_guard.hpp"

namespace platform {
namespace {

TEST(DocumentsDir, ReadsTheUserDirsEntry) {
    const std::filesystem::path home = "/home/ann";
    const std::pair<const char*, std::optional<std::filesystem::path>> cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         home / "Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/data/docs\"\r\n", std::filesystem::path("/data/docs")},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=relative\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(documents_dir_entry(text, home), expected) << text;
}

TEST(DocumentsDir, FallsBackToDocumentsInTheHomeFolder) {
    const auto root =
        std::filesystem::temp_directory_path() / ("documents_dir_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    testing::EnvironmentGuard home("HOME", root.string());
    testing::EnvironmentGuard config("XDG_CONFIG_HOME", (root / "config").string());
    EXPECT_EQ(documents_dir(), root / "Documents");
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(documents_dir(), root / "Papers");
    std::filesystem::remove_all(root);
}

TEST(DocumentsDir, APipeAtTheUserDirsNameIsPassedOverWithoutWaitingOnIt) {
    // Left by whoever can write in a shared configuration folder; Save As asks for the folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("documents_pipe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    testing::EnvironmentGuard home("HOME", root.string());
    testing::EnvironmentGuard config("XDG_CONFIG_HOME", (root / "config").string());
    const auto pipe = root / "config" / "user-dirs.dirs";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    auto found = std::async(std::launch::async, [] { return documents_dir(); });
    const bool ended = found.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting open go
    EXPECT_TRUE(ended);
    EXPECT_EQ(found.get(), root / "Documents");
    std::filesystem::remove_all(root);
}

TEST(DocumentsDir, OnlyTheUsersOwnUserDirsNamesTheFolder) {
    // Whoever can write in the configuration folder could name a folder of theirs, where Save As
    // would then put the user's documents.
    const auto root =
        std::filesystem::temp_directory_path() / ("documents_owner_" + std::to_string(::getpid()));
    const auto config = root / "config";
    const auto file = config / "user-dirs.dirs";
    const auto elsewhere = root / "dotfiles" / "user-dirs.dirs";
    struct Case {
        const char* planted;
        bool needs_root;
        std::function<void()> plant;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"the user's file", false, [&] { std::ofstream(file) << "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n"; },
         "/srv/papers"},
        {"the user's link to their file", false, [&] { std::filesystem::create_symlink(elsewhere, file); },
         "/srv/papers"},
        {"another user's link", true,
         [&] {
             std::filesystem::create_symlink(elsewhere, file);
             ASSERT_EQ(::lchown(file.c_str(), 65534, 65534), 0);
         },
         root / "Documents"},
        {"another user's file", true,
         [&] {
             std::ofstream(file) << "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n";
             ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
         },
         root / "Documents"},
    };
    testing::EnvironmentGuard home("HOME", root.string());
    testing::EnvironmentGuard config_home("XDG_CONFIG_HOME", config.string());
    for (const Case& c : cases) {
        if (c.needs_root && ::geteuid() != 0) continue;  // making a file another user's takes root
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(elsewhere.parent_path());
        std::ofstream(elsewhere) << "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n";
        c.plant();
        EXPECT_EQ(documents_dir(), c.expected) << c.planted;
    }
    std::filesystem::remove_all(root);
}

TEST(DocumentsDir, APanelsFolderIsCreatedPrivateOrFallsBackToHome) {
    const auto root =
        std::filesystem::temp_directory_path() / ("ready_documents_dir_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    testing::EnvironmentGuard home("HOME", root.string());
    testing::EnvironmentGuard config("XDG_CONFIG_HOME", (root / "config").string());
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Files/Papers\"\n";
    EXPECT_EQ(ready_documents_dir(), root / "Files" / "Papers");
    const auto perms = std::filesystem::status(root / "Files" / "Papers").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    // A folder that cannot be made: the panel starts at home.
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/plain/Papers\"\n";
    std::ofstream(root / "plain") << "a file, not a folder";
    EXPECT_EQ(ready_documents_dir(), root);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform
