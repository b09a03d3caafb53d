#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layout/model/library_listing.hpp"

namespace layout::model {
namespace {

namespace fs = std::filesystem;

class LibraryFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "library-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& file, const std::string& content) {
        std::ofstream(folder_ / file, std::ios::binary) << content;
    }
    static std::string item(const std::string& name) {
        return R"({"format":"quirel-library","name":")" + name + R"("})";
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const LibraryEntry& entry : list_library_folder(folder_)) out.push_back(entry.name);
        return out;
    }

    fs::path folder_;
};

TEST(LibraryItemName, ReadsOnlyWellFormedItemHeads) {
    struct Case {
        const char* json;
        std::optional<std::string> name;
    };
    const std::vector<Case> cases = {
        {R"({"format":"quirel-library","name":"Logo"})", "Logo"},
        {R"( {"name":"Logo","version":2,"document":{"pages":[[1,{}]]},"pictures":null,"format":"quirel-library"} )",
         "Logo"},
        {R"({"format":"quirel-library","name":"Logo"} x)", std::nullopt},
        {R"({"format":"quirel","name":"Logo"})", std::nullopt},
        {R"({"format":"quirel-library"})", std::nullopt},
        {R"({"format":"quirel-library","name":7})", std::nullopt},
        {R"({"format":"quirel-library","name":"a","name":"b"})", std::nullopt},
        {R"({"format":"quirel-library","name":"a","document":{"x":1,"x":2}})", "a"},
        {R"(["format","name"])", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(library_item_name(c.json), c.name) << c.json;

    std::string long_name;
    for (int i = 0; i < 300; ++i) long_name += "\u00e9";
    const std::optional<std::string> cut =
        library_item_name(R"({"format":"quirel-library","name":")" + long_name + "\"}");
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, long_name.substr(0, 400));  // 200 characters of two bytes each
}

TEST_F(LibraryFolder, ListsItemFilesByExtensionAndFormat) {
    write("a.qrlb", item("Logo"));
    write("b.QRLB", item("Upper"));
    write(".qrlb", item("Hidden"));
    write("notes.txt", item("Notes"));
    write("c.qrlb", R"({"format":"quirel","name":"Other"})");
    ASSERT_EQ(::mkfifo((folder_ / "pipe.qrlb").c_str(), 0600), 0);
    fs::create_directory(folder_ / "dir.qrlb");
    const std::vector<LibraryEntry> entries = list_library_folder(folder_);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Logo");
    EXPECT_EQ(entries[0].path, folder_ / "a.qrlb");
}

TEST_F(LibraryFolder, SortsByLowerCaseNames) {
    write("1.qrlb", item("beta"));
    write("2.qrlb", item("Alpha"));
    write("3.qrlb", item("\u00c9cole"));
    write("4.qrlb", item("zeta"));
    write("5.qrlb", item("\u00e9t\u00e9"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "beta", "zeta", "\u00c9cole", "\u00e9t\u00e9"}));
}

// Names equal but for case keep the order they were read in.
TEST(LibraryEntries, EqualNamesKeepTheirReadOrder) {
    std::vector<LibraryEntry> read;
    for (const char* name : {"beta", "Alpha", "alpha"}) read.push_back({name, std::string(name) + ".qrlb"});
    std::vector<std::string> shown;
    for (const LibraryEntry& entry : sorted_by_name(read)) shown.push_back(entry.name);
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "alpha", "beta"}));
    std::swap(read[1], read[2]);
    EXPECT_EQ(sorted_by_name(read)[0].name, "alpha");
}

TEST_F(LibraryFolder, LooksAtNoMoreThanTwoThousandItemFiles) {
    for (int i = 0; i < 2500; ++i) write(std::to_string(i) + ".qrlb", item("n"));
    for (int i = 0; i < 50; ++i) write(std::to_string(i) + ".txt", "");
    EXPECT_EQ(names().size(), kMaxLibraryFiles);
}

TEST(LibraryListingOpen, AMissingFolderGivesNothing) {
    EXPECT_FALSE(LibraryListing::open("/nonexistent/folder/for/sure").has_value());
    EXPECT_TRUE(list_library_folder("/nonexistent/folder/for/sure").empty());
}

}  // namespace
}  // namespace layout::model
