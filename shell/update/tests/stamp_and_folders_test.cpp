#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/tests/environment_guard.hpp"
#include "shell/tests/temp_folder.hpp"
#include "shell/update/stale_update_folders.hpp"
#include "shell/update/update_stamp.hpp"

namespace shell::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(UpdateStamp, WrittenAsThreeLinesThroughASiblingAndReadBack) {
    shell::testing::TempFolder home;
    platform::testing::EnvironmentGuard data_home("XDG_DATA_HOME", home.path().string());
    EXPECT_EQ(read_update_stamp(), std::nullopt);
    write_update_stamp(1'800'000'123);
    const fs::path folder = home / "org.folvane.Folvane";
    EXPECT_EQ(shell::testing::read_file(folder / "update-check.json"), "{\n  \"last_check\": 1800000123\n}");
    EXPECT_FALSE(fs::exists(folder / "update-check.json.tmp"));
    EXPECT_EQ(read_update_stamp(), 1'800'000'123u);
}

TEST(UpdateStamp, OnlyOneNonNegativeIntegerCounts) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> last_check;
    };
    const Case cases[] = {
        {"{\n  \"last_check\": 100\n}", 100},
        {"[100]", 100},
        {R"({"last_check":100,"x":[1,2]})", 100},
        {" \t\r\n{\"last_check\":18446744073709551615}\n", 18446744073709551615u},
        {R"({"last_check":-5})", std::nullopt},
        {R"({"last_check":1.5})", std::nullopt},
        {"{}", std::nullopt},
        {R"({"last_check":1,"last_check":2})", std::nullopt},
        {"[]", std::nullopt},
        {"[1,2]", std::nullopt},
        {R"({"last_check":"100"})", std::nullopt},
        {R"({"last_check":100} x)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_update_stamp_text(c.text), c.last_check) << c.text;
}

void set_modified(const fs::path& path, std::chrono::seconds ago) {
    const auto when = std::chrono::system_clock::now() - ago;
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch());
    const timespec times[2] = {{since.count(), 0}, {since.count(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(StaleUpdateFolders, OnlyOldFoldersOfTheExactNameGo) {
    shell::testing::TempFolder tmp;
    const std::string prefix = "Tavril-quirel-update-";
    const fs::path old_folder = tmp / (prefix + "0123456789abCDef");
    fs::create_directories(old_folder / "inner");
    shell::testing::write_file(old_folder / "inner/file", "x");
    set_modified(old_folder, 11min);

    const fs::path recent = tmp / (prefix + "0123456789abcdee");
    fs::create_directory(recent);
    set_modified(recent, 5min);

    const fs::path file = tmp / (prefix + "00000000000000ff");
    shell::testing::write_file(file, "x");
    set_modified(file, 1h);

    const fs::path target = tmp / "target";
    fs::create_directory(target);
    shell::testing::write_file(target / "kept", "x");
    set_modified(target, 1h);
    const fs::path link = tmp / (prefix + "1111111111111111");
    fs::create_directory_symlink(target, link);
    set_modified(link, 1h);

    std::vector<fs::path> others;
    for (const char* name : {"0123456789abcde", "0123456789abcdef0", "0123456789abcdeg"}) {
        others.push_back(tmp / (prefix + name));
        fs::create_directory(others.back());
        set_modified(others.back(), 1h);
    }
    const fs::path future = tmp / (prefix + "2222222222222222");
    fs::create_directory(future);
    set_modified(future, -1h);

    remove_stale_update_folders(tmp.path(), "Tavril-quirel", std::chrono::system_clock::now());
    EXPECT_FALSE(fs::exists(old_folder));
    EXPECT_TRUE(fs::is_directory(recent));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target / "kept"));
    for (const auto& other : others) EXPECT_TRUE(fs::is_directory(other)) << other;
    EXPECT_TRUE(fs::is_directory(future));
}

TEST(StaleUpdateFolders, AMissingFolderIsNoFailure) {
    remove_stale_update_folders("/nonexistent/folvane", "Tavril-quirel", std::chrono::system_clock::now());
    EXPECT_TRUE(is_update_folder_name("Tavril-quirel-update-ABCDEF0123456789", "Tavril-quirel"));
    EXPECT_FALSE(is_update_folder_name("Other-update-ABCDEF0123456789", "Tavril-quirel"));
}

}  // namespace
}  // namespace shell::update
