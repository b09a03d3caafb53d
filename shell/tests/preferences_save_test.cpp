#include "shell/preferences_save.hpp"

#include <gtest/gtest.h>

#include "platform/tests/environment_guard.hpp"
#include "shell/preferences_json.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

Preferences read_back(const std::filesystem::path& file) {
    auto read = read_preferences_json(testing::read_file(file));
    EXPECT_TRUE(read);
    return read.value_or(Preferences{});
}

TEST(PreferencesSave, WritesIntoTheDataFolderCreatingItsMissingParents) {
    testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home("XDG_DATA_HOME", (folder / "deep" / "share").string());
    Preferences preferences;
    preferences.units = Units::Centimetres;
    save_preferences(preferences);
    const auto file = folder / "deep" / "share" / "org.folvane.Folvane" / "preferences.json";
    EXPECT_EQ(testing::read_file(file), preferences_json(preferences));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(PreferencesSave, AnOlderSaveRunAfterANewerOneWritesNothing) {
    testing::TempFolder folder;
    Preferences older;
    older.nudge = 3;
    Preferences newer;
    newer.nudge = 4;
    const PreferencesSave first(older);
    const PreferencesSave second(newer);
    ASSERT_TRUE(second.run_in(folder.path()));
    ASSERT_TRUE(first.run_in(folder.path()));
    EXPECT_EQ(read_back(folder / "preferences.json").nudge, 4.0);
}

TEST(PreferencesSave, TheShellFormKeepsTheFilesEditorPreferences) {
    testing::TempFolder folder;
    Preferences editor;
    editor.snap = false;
    editor.polygon_sides = 9;
    ASSERT_TRUE(PreferencesSave(editor).run_in(folder.path()));

    ShellSettings shell;
    shell.advanced = true;
    shell.welcomed = true;
    ASSERT_TRUE(PreferencesSave(shell).run_in(folder.path()));
    const Preferences back = read_back(folder / "preferences.json");
    EXPECT_FALSE(back.snap);
    EXPECT_EQ(back.polygon_sides, 9);
    EXPECT_EQ(shell_settings_of(back), shell);

    // Over a damaged file the editor preferences start from their defaults.
    testing::write_file(folder / "preferences.json", "{ damaged");
    ASSERT_TRUE(PreferencesSave(shell).run_in(folder.path()));
    EXPECT_EQ(read_back(folder / "preferences.json"), with_shell_settings(Preferences{}, shell));
}

}  // namespace
}  // namespace shell
