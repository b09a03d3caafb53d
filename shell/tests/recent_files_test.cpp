#include "shell/recent_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/learned_guides.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

using Paths = std::vector<std::filesystem::path>;

Paths numbered(int count) {
    Paths paths;
    for (int i = 0; i < count; ++i) paths.emplace_back("/gone/" + std::to_string(i) + ".qrl");
    return paths;
}

TEST(RememberRecent, MovesAListedPathToTheFrontKeepingTheOthersInOrder) {
    Paths list = numbered(8);
    remember_recent(list, "/gone/5.qrl", 10);
    Paths expected = numbered(8);
    expected.erase(expected.begin() + 5);
    expected.insert(expected.begin(), "/gone/5.qrl");
    EXPECT_EQ(list, expected);

    // Equal as paths: a doubled separator names the same file.
    remember_recent(list, "/gone//3.qrl", 10);
    EXPECT_EQ(list.size(), 8u);
    EXPECT_EQ(std::count(list.begin(), list.end(), std::filesystem::path("/gone/3.qrl")), 1);
}

TEST(RememberRecent, KeepsAtMostTheLimitAndNeverMoreThan20) {
    Paths list = numbered(20);
    remember_recent(list, "/gone/new.qrl", 30);
    EXPECT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front(), "/gone/new.qrl");
    EXPECT_EQ(list.back(), "/gone/18.qrl");

    remember_recent(list, "/gone/other.qrl", 3);
    EXPECT_EQ(list, (Paths{"/gone/other.qrl", "/gone/new.qrl", "/gone/0.qrl"}));
    remember_recent(list, "/gone/last.qrl", 0);
    EXPECT_TRUE(list.empty());
}

TEST(RememberRecent, StoresTheCanonicalPathOfAnExistingFile) {
    testing::TempFolder folder;
    testing::write_file(folder / "doc.qrl", "x");
    std::filesystem::create_symlink(folder / "doc.qrl", folder / "link.qrl");
    Paths list;
    remember_recent(list, folder / "." / "link.qrl", 10);
    remember_recent(list, folder / "doc.qrl", 10);
    EXPECT_EQ(list, (Paths{std::filesystem::canonical(folder / "doc.qrl")}));
}

TEST(SaveRecentFiles, WritesTheExactPrettyFormIntoAFolderMadeForIt) {
    testing::TempFolder folder;
    const auto target = folder / "new" / "data";
    ASSERT_TRUE(save_recent_files({"/a/b.qrl", "/c \"d\".qrl"}, target));
    EXPECT_EQ(testing::read_file(target / "recent.json"),
              "{\n  \"paths\": [\n    \"/a/b.qrl\",\n    \"/c \\\"d\\\".qrl\"\n  ]\n}");
    EXPECT_FALSE(std::filesystem::exists(target / "recent.json.tmp"));

    ASSERT_TRUE(save_recent_files({}, target));
    EXPECT_EQ(testing::read_file(target / "recent.json"), "{\n  \"paths\": []\n}");
    EXPECT_EQ(read_recent_json(testing::read_file(target / "recent.json")), std::vector<std::string>{});
}

TEST(SaveRecentFiles, TheListIsTheUsersAloneUnderAnOpenUmask) {
    testing::TempFolder folder;
    const mode_t umask_before = ::umask(0);
    const bool saved = save_recent_files({"/a/b.qrl"}, folder / "data").has_value();
    ::umask(umask_before);
    ASSERT_TRUE(saved);
    struct stat status {};
    ASSERT_EQ(::stat((folder / "data" / "recent.json").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST(SaveRecentFiles, RefusesAPathThatIsNotUtf8AndLeavesTheOldFile) {
    testing::TempFolder folder;
    ASSERT_TRUE(save_recent_files({"/kept.qrl"}, folder.path()));
    auto saved = save_recent_files({"/ok.qrl", "/bad\xff.qrl"}, folder.path());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().to_string(), "path contains invalid UTF-8 characters");
    EXPECT_EQ(read_recent_json(testing::read_file(folder / "recent.json")),
              std::vector<std::string>{"/kept.qrl"});

    auto no_parent = save_recent_files({}, "");
    ASSERT_FALSE(no_parent);
    EXPECT_EQ(no_parent.error().to_string(), "no parent directory");
}

TEST(LearnedGuides, ReadsTheArrayOnFirstUseAndWritesItSortedWhenAGuideIsNew) {
    testing::TempFolder folder;
    const auto file = folder / "learned.json";
    testing::write_file(file, R"(["b", "a", "a"])");
    LearnedGuides guides(file);
    EXPECT_EQ(guides.learned_guides(), (LearnedSet{"a", "b"}));
    guides.mark_completed("quirel-flyer");
    guides.mark_completed("c");
    EXPECT_EQ(testing::read_file(file), "[\n  \"a\",\n  \"b\",\n  \"c\",\n  \"quirel-flyer\"\n]");

    // Known already: the file is left as it is.
    testing::write_file(file, "untouched");
    guides.mark_completed("a");
    EXPECT_EQ(testing::read_file(file), "untouched");
}

TEST(LearnedGuides, ADamagedFileReadsAsAnEmptySet) {
    for (std::string_view text : {R"({"a": 1})", R"(["a", 1])", R"(["a"] x)", "[", ""}) {
        EXPECT_TRUE(read_learned_json(text).empty()) << text;
    }
    EXPECT_EQ(learned_json({}), "[]");
    testing::TempFolder folder;
    LearnedGuides missing(folder / "none" / "learned.json");
    EXPECT_TRUE(missing.learned_guides().empty());
    missing.mark_completed("x");
    EXPECT_EQ(testing::read_file(folder / "none" / "learned.json"), "[\n  \"x\"\n]");
}

}  // namespace
}  // namespace shell
