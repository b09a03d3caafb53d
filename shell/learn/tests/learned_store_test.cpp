#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "shell/learn/tests/learn_fixture.hpp"

namespace shell::learn::testing {
namespace {

namespace fs = std::filesystem;

struct LearnedFile : ::testing::Test {
    fs::path folder =
        fs::path(::testing::TempDir()) /
        ("learned-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path file = folder / "learned.json";
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string content() {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

Article plain_guide(std::string id) {
    Article guide;
    guide.id = id;
    guide.title = id;
    return guide;
}

TEST_F(LearnedFile, AFirstReadWritesThePrettyArray) {
    LearnHarness h(true, 900, file);
    h.open("start");
    EXPECT_EQ(content(), "[\n  \"start\"\n]");
}

TEST_F(LearnedFile, IdsAreWrittenInByteOrderAndEscaped) {
    LearnHarness h(true, 900, file);
    h.host->content_.guides =
        std::vector<Article>{plain_guide("b"), plain_guide("a"), plain_guide("ab"), plain_guide("q\"b\\s")};
    for (const char* id : {"b", "a", "ab"}) h.open(id);
    EXPECT_EQ(content(), "[\n  \"a\",\n  \"ab\",\n  \"b\"\n]");
    h.open("q\"b\\s");
    EXPECT_EQ(LearnedGuides(file).learned_guides(), (LearnedSet{"a", "ab", "b", "q\"b\\s"}));
}

TEST_F(LearnedFile, ReopeningARedGuideWritesNothingAndStillScrollsToTheTop) {
    LearnHarness h(false, 0, file);
    h.open("start");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    h.change([](LearnPanel& p, gui::Context<LearnPanel>&) { *p.guide_scroll = false; });
    (void)h.panel.update(h.app(),
                         [](LearnPanel& p, gui::Context<LearnPanel>& cx) { open_guide(p, "start", cx); });
    EXPECT_TRUE(*h.state().guide_scroll);  // the next layout starts at the top
    h.app().run_until_idle();
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(LearnedFile, AFolderInThePlaceOfTheFileLogsOneWarningAndStays) {
    fs::create_directories(file);
    std::vector<std::string> warnings;
    base::set_log_sink([&](base::LogLevel level, std::string_view target, std::string_view message) {
        if (level == base::LogLevel::Warn && target == "shell::learn") warnings.emplace_back(message);
    });
    {
        LearnHarness h(true, 900, file);
        h.open("start");
        h.open("start");
        EXPECT_EQ(h.state().current_guide, "start");
    }
    base::set_log_sink({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("learned guides: ")) << warnings[0];
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(LearnedFile, TheReadMarkSurvivesARestart) {
    {
        LearnHarness h(true, 900, file);
        h.open("styles");
    }
    LearnHarness h(true, 900, file);
    EXPECT_NE(h.texts_under("learn-styles").find("Read"), std::string::npos);
    EXPECT_EQ(h.texts_under("learn-flow").find("Read"), std::string::npos);
}

}  // namespace
}  // namespace shell::learn::testing
