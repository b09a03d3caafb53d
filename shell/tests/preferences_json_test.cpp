#include "shell/preferences_json.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

const std::string default_file = R"({
  "appearance": "system",
  "language": null,
  "on_launch": "start_screen",
  "recent_limit": 10,
  "check_updates": true,
  "recent_colors": [
    null,
    null,
    null,
    null,
    null,
    null
  ],
  "advanced": false,
  "welcomed": false,
  "reduce_motion": false,
  "show_guides": true,
  "rulers": false,
  "guides": true,
  "frame_edges": true,
  "baseline_grid": false,
  "hidden_chars": false,
  "snap": true,
  "threads": true,
  "units": "millimetres",
  "nudge": 1.0,
  "min_ppi": 250.0,
  "hints": true,
  "backup_on_save": false,
  "spelling": true,
  "panel_tab": 0,
  "polygon_sides": 6,
  "star": false
})";

TEST(ReadPreferencesJson, AnEmptyObjectOrArrayGivesTheDefaults) {
    for (std::string_view text : {"{}", " \t\r\n{ }\n", "[]"}) {
        auto read = read_preferences_json(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(*read, Preferences{}) << text;
    }
}

TEST(ReadPreferencesJson, ReadsEveryKeyOfTheObjectFormAndSkipsOthers) {
    auto read = read_preferences_json(R"({
        "appearance": "dark", "language": "hu", "on_launch": "last_document", "recent_limit": 50,
        "check_updates": false, "recent_colors": [[255, 0, 16], null, null, null, null, [1, 2, 3]],
        "advanced": true, "welcomed": true, "reduce_motion": true, "show_guides": false,
        "rulers": true, "guides": false, "frame_edges": false, "baseline_grid": true, "hidden_chars": true,
        "snap": false, "threads": false, "units": "picas", "nudge": 2, "min_ppi": 300.5, "hints": false,
        "backup_on_save": true, "spelling": false, "panel_tab": 255, "polygon_sides": 65535, "star": true,
        "mode": "advanced", "future": {"nested": [1, {"x": null}], "nested": 2}
    })");
    ASSERT_TRUE(read) << read.error().to_string();
    const Preferences& p = *read;
    EXPECT_EQ(p.appearance, AppearanceSetting::Dark);
    EXPECT_EQ(p.language, texts::Language::Hungarian);
    EXPECT_EQ(p.on_launch, LaunchChoice::LastDocument);
    EXPECT_EQ(p.recent_limit, 50u);
    EXPECT_EQ(p.recent_colors[0], (Rgb{255, 0, 16}));
    EXPECT_FALSE(p.recent_colors[1]);
    EXPECT_EQ(p.recent_colors[5], (Rgb{1, 2, 3}));
    EXPECT_TRUE(p.advanced && p.welcomed && p.reduce_motion && p.rulers && p.baseline_grid && p.hidden_chars);
    EXPECT_FALSE(p.check_updates || p.show_guides || p.guides || p.frame_edges || p.snap || p.threads);
    EXPECT_EQ(p.units, Units::Picas);
    EXPECT_EQ(p.nudge, 2.0);
    EXPECT_EQ(p.min_ppi, 300.5);
    EXPECT_FALSE(p.hints || p.spelling);
    EXPECT_TRUE(p.backup_on_save && p.star);
    EXPECT_EQ(p.panel_tab, 255);
    EXPECT_EQ(p.polygon_sides, 65535);
}

TEST(ReadPreferencesJson, ReadsTheArrayFormInFileOrder) {
    auto read = read_preferences_json(R"(["light", "de", "start_screen", 3])");
    ASSERT_TRUE(read);
    Preferences expected;
    expected.appearance = AppearanceSetting::Light;
    expected.language = texts::Language::German;
    expected.recent_limit = 3;
    EXPECT_EQ(*read, expected);

    auto full = read_preferences_json(R"(["system", null, "start_screen", 10, true,
        [null, null, null, null, null, null], false, false, false, true, false, true, true, false, false,
        true, true, "inches", 1, 250, true, false, true, 0, 6, true])");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->units, Units::Inches);
    EXPECT_TRUE(full->star);
}

TEST(ReadPreferencesJson, RefusesTheWholeFileForAnyFault) {
    const std::string_view faults[] = {
        "",
        "null",
        "\"system\"",
        R"({"appearance": "system"} {})",
        R"({"appearance": "system",})",
        R"({"snap": true, "snap": false})",
        R"({"snap": null})",
        R"({"snap": 1})",
        R"({"nudge": null})",
        R"({"nudge": "2"})",
        R"({"recent_limit": -1})",
        R"({"recent_limit": 2.5})",
        R"({"recent_limit": 18446744073709551616})",
        R"({"panel_tab": 256})",
        R"({"polygon_sides": 65536})",
        R"({"appearance": "System"})",
        R"({"on_launch": {"start_screen": null}})",
        R"({"units": "metres"})",
        R"({"language": "EN"})",
        R"({"language": "en-US"})",
        R"({"recent_colors": [null, null, null, null, null]})",
        R"({"recent_colors": [null, null, null, null, null, null, null]})",
        R"({"recent_colors": [[255, 0], null, null, null, null, null]})",
        R"({"recent_colors": [[255, 0, 256], null, null, null, null, null]})",
        R"({"recent_colors": [[255, 0, 1, 2], null, null, null, null, null]})",
        R"({"unknown": [1, 2})",
        R"(["system", null, "start_screen", 10, true, [null, null, null, null, null, null], false, false, false,
           true, false, true, true, false, false, true, true, "inches", 1, 250, true, false, true, 0, 6, true,
           false])",
        R"([1])",
    };
    for (std::string_view text : faults) EXPECT_FALSE(read_preferences_json(text)) << text;
}

TEST(PreferencesJson, WritesAll26KeysPrettyWithFloatsAsFractions) {
    EXPECT_EQ(preferences_json(Preferences{}), default_file);
    ASSERT_TRUE(read_preferences_json(default_file));

    auto read =
        read_preferences_json(R"({"nudge": 2, "recent_colors": [[1, 2, 3], null, null, null, null, null],
                                          "language": "sk", "ignored": true})");
    ASSERT_TRUE(read);
    const std::string written = preferences_json(*read);
    EXPECT_NE(written.find("\"nudge\": 2.0,\n"), std::string::npos);
    EXPECT_NE(written.find("\"language\": \"sk\",\n"), std::string::npos);
    EXPECT_NE(written.find("  \"recent_colors\": [\n    [\n      1,\n      2,\n      3\n    ],\n    null,"),
              std::string::npos);
    EXPECT_EQ(written.find("ignored"), std::string::npos);
    auto again = read_preferences_json(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *read);
}

TEST(PreferencesJson, WritesANonFiniteNumberAsNull) {
    Preferences p;
    p.nudge = std::numeric_limits<double>::infinity();
    EXPECT_NE(preferences_json(p).find("\"nudge\": null,"), std::string::npos);
}

TEST(ShellSettingsJson, KeepsTheEditorPreferencesAndTheModeReadsBackAsItWas) {
    Preferences kept;
    kept.units = Units::Points;
    kept.rulers = true;
    kept.advanced = false;
    ShellSettings shell;
    shell.advanced = true;
    shell.appearance = AppearanceSetting::Dark;
    shell.show_guides = false;

    auto read = read_preferences_json(shell_settings_json(shell, kept));
    ASSERT_TRUE(read);
    EXPECT_EQ(shell_settings_of(*read), shell);
    EXPECT_EQ(read->units, Units::Points);
    EXPECT_TRUE(read->rulers);
    EXPECT_TRUE(read->advanced);
}

}  // namespace
}  // namespace shell
