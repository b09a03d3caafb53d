#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "text_engine/font_collection.hpp"
#include "text_engine/font_store.hpp"
#include "text_engine/tests/test_fonts.hpp"

namespace text_engine {
namespace {

namespace fs = std::filesystem;
using testing::test_font;

class FontFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("folvane-fonts-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Fonts");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Copies a test font `levels` folders below Fonts.
    std::string place(const std::string& font, int levels, const std::string& as) {
        fs::path dir = root_ / "Fonts";
        for (int i = 1; i <= levels; ++i) dir /= "d" + std::to_string(i);
        fs::create_directories(dir);
        fs::copy_file(test_font(font), dir / as, fs::copy_options::overwrite_existing);
        return (dir / as).string();
    }
    std::string fonts_dir() const { return (root_ / "Fonts").string(); }

    std::size_t faces_of(FontCollection& c, const std::string& family) {
        auto id = c.family_id(family);
        if (!id) return 0;
        auto fam = c.family(*id);
        return fam ? fam->fonts.size() : 0;
    }

    fs::path root_;
};

TEST_F(FontFolder, WalksEightLevelsDeepButNotNine) {
    place("test_sans", 8, "deep.ttf");
    place("test_colr", 9, "deeper.ttf");
    FontScanInput input;
    input.listed = std::vector<ListedFace>{};
    input.folders = {fonts_dir()};
    FontCollection c = scan_fonts(input);
    EXPECT_EQ(faces_of(c, "Folvane Test Sans"), 1u);
    EXPECT_FALSE(c.family_id("Folvane Test Color").has_value());
}

TEST_F(FontFolder, ListedPathInAFolderIsReadOnceAndNonFontsAreIgnored) {
    std::string path = place("test_sans", 0, "sans.ttf");
    std::ofstream(fonts_dir() + "/notes.txt") << "not a font";
    FontScanInput input;
    input.listed = std::vector<ListedFace>{ListedFace{path, 0, std::nullopt, nullptr}};
    input.folders = {fonts_dir()};
    FontCollection c = scan_fonts(input);
    EXPECT_EQ(faces_of(c, "Folvane Test Sans"), 1u);
    EXPECT_EQ(c.family_names().size(), 1u);
}

TEST_F(FontFolder, PathsBehindLinksCountAsTheFilesTheyLeadTo) {
    std::string path = place("test_sans", 1, "sans.ttf");
    fs::create_directories(root_ / "Elsewhere");
    fs::copy_file(test_font("test_colr"), root_ / "Elsewhere" / "colr.ttf");
    fs::create_symlink(path, root_ / "Fonts" / "alias.ttf");
    fs::create_directory_symlink("d1", root_ / "Fonts" / "linked");
    fs::create_directory_symlink("../Elsewhere", root_ / "Fonts" / "outside");
    FontScanInput input;
    input.listed = std::vector<ListedFace>{ListedFace{path, 0, std::nullopt, nullptr}};
    input.folders = {fonts_dir()};
    FontCollection c = scan_fonts(input);
    // The link to the listed file and the folder linked to its own are the listed file.
    EXPECT_EQ(faces_of(c, "Folvane Test Sans"), 1u);
    EXPECT_EQ(faces_of(c, "Folvane Test Color"), 1u);
}

TEST_F(FontFolder, APipeInTheFolderIsPassedOverWithoutWaitingOnIt) {
    place("test_sans", 0, "sans.ttf");
    const fs::path pipe = root_ / "Fonts" / "pipe.ttf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    FontScanInput input;
    input.listed = std::vector<ListedFace>{};
    input.folders = {fonts_dir()};
    auto scanned = std::async(std::launch::async, [&] { return scan_fonts(input).family_names().size(); });
    const bool ended = scanned.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting open go
    EXPECT_TRUE(ended);
    EXPECT_EQ(scanned.get(), 1u);
}

TEST_F(FontFolder, NoFontListMeansNoFoldersEither) {
    place("test_sans", 0, "sans.ttf");
    FontScanInput input;
    input.folders = {fonts_dir()};
    EXPECT_TRUE(scan_fonts(input).family_names().empty());
    input.listed = std::vector<ListedFace>{};
    EXPECT_EQ(scan_fonts(input).family_names().size(), 1u);
}

TEST(FontCollection, NamesAreCaseInsensitive) {
    FontCollection c = testing::collection_of({test_font("test_sans")});
    auto id = c.family_id("Folvane Test Sans");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(c.family_id("FOLVANE test SANS"), id);
    EXPECT_EQ(lower_family_name("ÉCOLE Sans"), "école sans");
}

TEST(FontCollection, WithoutDefaultFamiliesTheGenericListsAreEmpty) {
    FontCollection c = testing::collection_of({test_font("test_sans")});
    EXPECT_TRUE(c.generic_family(GenericFamily::SansSerif).empty());
}

TEST(FontCollection, SystemGenericsGainLinuxFamilies) {
    FontCollection& c = testing::system_collection();
    auto sans = c.generic_family(GenericFamily::SansSerif);
    ASSERT_FALSE(sans.empty());
    EXPECT_EQ(c.family(sans.front())->name, "DejaVu Sans");
    auto emoji = c.generic_family(GenericFamily::Emoji);
    ASSERT_FALSE(emoji.empty());
    EXPECT_EQ(c.family(emoji.front())->name, "Noto Color Emoji");
    EXPECT_FALSE(c.generic_family(GenericFamily::Monospace).empty());
    EXPECT_FALSE(c.generic_family(GenericFamily::Serif).empty());
}

FontFamily family_of(std::vector<std::tuple<float, FontSlant, float>> fonts) {
    FontFamily f;
    for (auto [width, slant, weight] : fonts) {
        FamilyFont font;
        font.info.width = width;
        font.info.style.slant = slant;
        font.info.weight = weight;
        f.fonts.push_back(font);
    }
    return f;
}

TEST(BestMatchingFonts, FollowsCssOrder) {
    using S = FontSlant;
    auto fam = family_of({{1.0f, S::Normal, 300},
                          {1.0f, S::Normal, 400},
                          {1.0f, S::Normal, 600},
                          {1.0f, S::Normal, 700},
                          {1.0f, S::Italic, 400},
                          {0.75f, S::Normal, 400}});
    struct Case {
        QueryAttributes ask;
        std::size_t expected;
    } cases[] = {
        {{1.0f, false, 400}, 1}, {{1.0f, false, 450}, 1},  // 400..500 band empty above 450: below first
        {{1.0f, false, 500}, 1}, {{1.0f, false, 550}, 2}, {{1.0f, false, 900}, 3},
        {{1.0f, false, 350}, 0}, {{1.0f, false, 100}, 0}, {{1.0f, true, 700}, 4},
        {{0.8f, false, 400}, 5}, {{0.5f, false, 400}, 5},  // nothing narrower: the nearest wider
    };
    for (const auto& c : cases) {
        auto got = best_matching_fonts(fam, c.ask);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got.front(), c.expected) << "weight " << c.ask.weight << " stretch " << c.ask.stretch;
    }
}

}  // namespace
}  // namespace text_engine
