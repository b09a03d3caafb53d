#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/recovery_store.hpp"
#include "doc/tests/fixtures.hpp"

namespace doc {
namespace {

using namespace fixtures;

const std::string valid_info = R"({"name": "Poster", "original": "/home/u/poster.qrl", "saved_at": 5})";

std::vector<std::string> listed_documents(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : list_recovery_entries(folder))
        names.push_back(entry.document.filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecoveryInfo, WritesTheRecordInItsExactForm) {
    EXPECT_EQ(recovery_info_json({"Ünïcode \"x\"", std::filesystem::path("/a/b.qrl"), -3}).value(),
              "{\n  \"name\": \"Ünïcode \\\"x\\\"\",\n  \"original\": \"/a/b.qrl\",\n  \"saved_at\": -3\n}");
    EXPECT_EQ(recovery_info_json({"Untitled", std::nullopt, 1700000000}).value(),
              "{\n  \"name\": \"Untitled\",\n  \"original\": null,\n  \"saved_at\": 1700000000\n}");
    EXPECT_FALSE(recovery_info_json({"x", std::filesystem::path("/bad\xff"), 0}).has_value());
    const RecoveryInfo info{"Poster", std::filesystem::path("/p.qrl"), 9};
    EXPECT_EQ(read_recovery_info(*recovery_info_json(info)), info);
}

TEST(RecoveryInfo, ReadsTheObjectAndArrayFormsAndRefusesTheRest) {
    struct Case {
        std::string text;
        std::optional<RecoveryInfo> expected;
    };
    const std::vector<Case> cases = {
        {R"({"saved_at": 5, "name": "A"})", RecoveryInfo{"A", std::nullopt, 5}},
        {R"({"name": "A", "original": null, "saved_at": -9223372036854775808, "extra": [1]})",
         RecoveryInfo{"A", std::nullopt, INT64_MIN}},
        {" [\"A\", null, 7] \n", RecoveryInfo{"A", std::nullopt, 7}},
        {R"(["A", "/f.qrl", 7])", RecoveryInfo{"A", std::filesystem::path("/f.qrl"), 7}},
        {R"({"name": "A", "saved_at": 1.5})", std::nullopt},
        {R"({"name": "A", "saved_at": 1e3})", std::nullopt},
        {R"({"name": "A", "saved_at": 9223372036854775808})", std::nullopt},
        {R"({"saved_at": 5})", std::nullopt},
        {R"({"name": "A", "name": "B", "saved_at": 5})", std::nullopt},
        {R"({"name": "A", "extra": 1, "extra": 2, "saved_at": 5})", std::nullopt},
        {R"({"name": "A", "extra": {"k": 1, "k": 2}, "saved_at": 5})", RecoveryInfo{"A", std::nullopt, 5}},
        {R"({"name": "A", "extra": [{"k": 1, "k": 2}], "saved_at": 6})", RecoveryInfo{"A", std::nullopt, 6}},
        {R"({"name": "A", "original": 3, "saved_at": 5})", std::nullopt},
        {R"(["A", null])", std::nullopt},
        {R"(["A", null, 7, 8])", std::nullopt},
        {R"({"name": "A", "saved_at": 5} x)", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_recovery_info(c.text), c.expected) << c.text;
}

TEST(RecoveryStore, ListsRecordsBesideAJournalOrAPdfCopyOnly) {
    TempDir dir;
    std::filesystem::create_directory(dir / "7.journal");
    write_file(dir / "7.json", valid_info);
    write_file(dir / "8.json", valid_info);
    write_file(dir / "8.pdf", "%PDF");
    write_file(dir / "9.json", valid_info);  // nothing beside it
    for (const char* name : {"+10.json", "011.json"}) write_file(dir / name, valid_info);
    for (const char* name : {"+10.journal", "011.journal"}) std::filesystem::create_directory(dir / name);
    for (const char* name : {"-7", "7.JSON", "x", "4294967296", "12.json"}) {
        write_file(dir / (std::string(name) + ".json"), valid_info);
        std::filesystem::create_directory(dir / (std::string(name) + ".journal"));
    }
    write_file(dir / "13.json", R"({"name": "A", "saved_at": 1.5})");  // unreadable record
    std::filesystem::create_directory(dir / "13.journal");

    EXPECT_EQ(listed_documents(dir.path()),
              (std::vector<std::string>{"+10.journal", "011.journal", "7.journal", "8.pdf"}));
    const auto entries = list_recovery_entries(dir.path());
    const auto seven = std::find_if(entries.begin(), entries.end(),
                                    [](const RecoveryEntry& e) { return e.info.filename() == "7.json"; });
    ASSERT_NE(seven, entries.end());
    EXPECT_EQ(seven->name, "Poster");
    EXPECT_EQ(seven->original, std::filesystem::path("/home/u/poster.qrl"));
    EXPECT_EQ(seven->saved_at, 5);
    EXPECT_EQ(seven->folder, dir.path());
    EXPECT_TRUE(seven->has_journal());
}

TEST(RecoveryStore, ListsTheOlderSingleEntryFirst) {
    TempDir dir;
    write_file(dir / "info.json", R"(["Old", null, 1])");
    write_file(dir / "document.pdf", "%PDF");
    write_file(dir / "3.json", valid_info);
    std::filesystem::create_directory(dir / "3.journal");
    const auto entries = list_recovery_entries(dir.path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Old");
    EXPECT_EQ(entries[0].document.filename(), "document.pdf");
    EXPECT_TRUE(list_recovery_entries(dir / "missing").empty());
}

TEST(RecoveryStore, RemovingTheLastEntryRemovesTheSessionFolder) {
    TempDir dir;
    const auto folder = dir / "abc";
    write_recovery_info(folder, 1, {"One", std::nullopt, 1});
    write_recovery_info(folder, 2, {"Two", std::nullopt, 2});
    std::filesystem::create_directories(folder / "1.journal" / "chunks");
    std::filesystem::create_directories(folder / "2.journal");
    write_file(folder / "session.lock", "");
    EXPECT_FALSE(std::filesystem::exists(folder / "1.json.tmp"));
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    auto entries = list_recovery_entries(folder);
    ASSERT_EQ(entries.size(), 2u);
    remove_recovery_entry(entries[0]);
    EXPECT_TRUE(std::filesystem::exists(folder / "session.lock"));
    EXPECT_EQ(list_recovery_entries(folder).size(), 1u);
    remove_recovery_entry(list_recovery_entries(folder).at(0));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(RecoveryStore, DiscardRemovesTheRecordTheCopyAndTheJournal) {
    TempDir dir;
    write_recovery_info(dir.path(), 4, {"Four", std::nullopt, 4});
    write_file(dir / "4.pdf", "%PDF");
    std::filesystem::create_directories(dir / "4.journal" / "chunks");
    write_file(dir / "4.journal" / "state.json", "{}");
    write_recovery_info(dir.path(), 5, {"Five", std::nullopt, 5});
    discard_recovery_files(dir.path(), 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "4.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "4.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "4.journal"));
    EXPECT_TRUE(std::filesystem::exists(dir / "5.json"));
}

TEST(RecoveryStore, WritingAndDiscardingWithoutASessionFolderChangeNothing) {
    auto previous = install_recovery_folder(std::nullopt);
    ASSERT_FALSE(recovery_folder().has_value());
    TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    write_recovery_info(3, {"Three", std::nullopt, 3});
    discard_recovery_files(3);
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    install_recovery_folder(std::move(previous));
}

}  // namespace
}  // namespace doc
