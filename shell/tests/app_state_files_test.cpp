#include "shell/app_state_files.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

class AppStateFilesTest : public ::testing::Test {
  protected:
    AppStateFiles read_with(std::string_view name, std::string_view content) {
        testing::write_file(folder_ / name, content);
        return read_app_state_files(folder_.path());
    }
    testing::TempFolder folder_;
};

TEST_F(AppStateFilesTest, WithoutFolderOrFilesEverythingTakesItsDefaults) {
    for (const auto& state : {read_app_state_files(std::nullopt), read_app_state_files(folder_.path())}) {
        EXPECT_TRUE(state.recent.empty());
        EXPECT_EQ(state.preferences, Preferences{});
        EXPECT_FALSE(state.window);
    }
}

TEST_F(AppStateFilesTest, RecentListKeepsTheStoredOrderWithoutDuplicatesAndAtMost20) {
    const auto existing = folder_ / "existing.qrl";
    testing::write_file(existing, "x");
    const std::string link = (folder_ / "link.qrl").string();
    std::filesystem::create_symlink(existing, link);
    auto state =
        read_with("recent.json", fmt::format(R"({{"paths": ["/gone/a", "{}", "/gone/b", "/gone/a", "{}"]}})",
                                             existing.string(), link));
    EXPECT_EQ(state.recent, (std::vector<std::filesystem::path>{
                                "/gone/a", std::filesystem::canonical(existing), "/gone/b"}));

    std::string thirty = R"({"other": 1, "paths": [)";
    for (int i = 0; i < 30; ++i) thirty += fmt::format("{}\"/gone/{}\"", i ? ", " : "", i);
    state = read_with("recent.json", thirty + "]}");
    ASSERT_EQ(state.recent.size(), 20u);
    EXPECT_EQ(state.recent.front(), "/gone/0");
    EXPECT_EQ(state.recent.back(), "/gone/19");

    EXPECT_EQ(read_with("recent.json", R"([["/gone/x"]])").recent,
              (std::vector<std::filesystem::path>{"/gone/x"}));
}

TEST_F(AppStateFilesTest, ADamagedRecentListIsEmpty) {
    for (std::string_view text : {R"({"paths": ["a", 3]})", R"({"paths": ["a"], "paths": ["b"]})", R"({})",
                                  R"({"paths": ["a"]} x)", R"(["a"])", R"({"paths": "a"})"}) {
        EXPECT_TRUE(read_with("recent.json", text).recent.empty()) << text;
    }
}

TEST_F(AppStateFilesTest, WindowStateNeedsAllFiveKeysAndAUsableSize) {
    const std::pair<std::string_view, std::optional<WindowState>> cases[] = {
        {R"({"x": 10, "y": 20.5, "width": 600, "height": 440, "maximized": true})",
         WindowState{10, 20.5, 600, 440, true}},
        {R"({"x": -5000, "y": 0, "width": 1200, "height": 800, "maximized": false, "extra": 1})",
         WindowState{-5000, 0, 1200, 800, false}},
        {R"([1, 2, 20000, 20000, false])", WindowState{1, 2, 20000, 20000, false}},
        {R"({"x": 0, "y": 0, "width": 599, "height": 800, "maximized": false})", std::nullopt},
        {R"({"x": 0, "y": 0, "width": 800, "height": 439, "maximized": false})", std::nullopt},
        {R"({"x": 0, "y": 0, "width": 20001, "height": 800, "maximized": false})", std::nullopt},
        {R"({"x": 1e39, "y": 0, "width": 800, "height": 800, "maximized": false})", std::nullopt},
        {R"({"x": 0, "y": 0, "width": 800, "height": 800})", std::nullopt},
        {R"({"x": 0, "y": 0, "width": 800, "height": 800, "maximized": 1})", std::nullopt},
        {R"({"x": null, "y": 0, "width": 800, "height": 800, "maximized": false})", std::nullopt},
        {R"({"x": 0, "x": 0, "y": 0, "width": 800, "height": 800, "maximized": false})", std::nullopt},
        {R"([1, 2, 800, 800])", std::nullopt},
    };
    for (const auto& [text, window] : cases) EXPECT_EQ(read_with("window.json", text).window, window) << text;
}

TEST_F(AppStateFilesTest, PreferencesAreCappedAt20RecentAndDefaultWhenDamaged) {
    EXPECT_EQ(read_with("preferences.json", R"({"recent_limit": 99})").preferences.recent_limit, 20u);
    EXPECT_EQ(read_with("preferences.json", R"({"recent_limit": 0})").preferences.recent_limit, 0u);
    EXPECT_EQ(read_with("preferences.json", R"({"snap": false} {"snap": false})").preferences, Preferences{});
    // One damaged file leaves the others alone.
    testing::write_file(folder_ / "window.json", "[");
    auto state = read_with("preferences.json", R"({"snap": false})");
    EXPECT_FALSE(state.preferences.snap);
    EXPECT_FALSE(state.window);
}

}  // namespace
}  // namespace shell
