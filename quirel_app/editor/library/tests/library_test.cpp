#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "doc_format/library_item.hpp"
#include "gui/tests/settle_until.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/library/add_to_library.hpp"
#include "quirel_app/editor/library/library_files.hpp"
#include "quirel_app/editor/library/library_import.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::library {
namespace {

namespace fs = std::filesystem;
using namespace quirel_app::editor::testing;
using namespace std::chrono_literals;

TEST(LibraryNames, CleanedFromTheTitle) {
    const std::string hundred(100, 'a');
    const std::string blank_80th = std::string(79, 'b') + " tail";
    const std::pair<std::string, std::string> cases[] = {
        {"Logo: Blue/Red", "Logo_ Blue_Red"},
        {"\xC3\x9C"
         "ber Caf\xC3\xA9 2",
         "\xC3\x9C"
         "ber Caf\xC3\xA9 2"},
        {"..hidden", "hidden"},
        {"   ", "Item"},
        {"", "Item"},
        {"???", "___"},
        {hundred, std::string(80, 'a')},
        {blank_80th, std::string(79, 'b')},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(clean_library_name(title), name) << title;
}

TEST(LibraryNames, NumberedPastTheTakenOnes) {
    shell::testing::TempFolder folder;
    const fs::path dir = folder.path();
    std::ofstream(dir / "Item.qrlb") << "x";
    std::ofstream(dir / "Item 2.qrlb") << "x";
    EXPECT_EQ(safe_file_name(dir, ""), dir / "Item 3.qrlb");
    EXPECT_EQ(safe_file_name(dir, "x.qrlb"), dir / "x.qrlb.qrlb");
    std::ofstream(dir / "x.qrlb.qrlb") << "x";
    EXPECT_EQ(safe_file_name(dir, "x.qrlb"), dir / "x 2.qrlb");
}

// One page with shape 10 selected.
struct LibraryFixture : EditorFixture {
    fs::path library() { return folder.path() / "org.folvane.Folvane" / "Library"; }
    void SetUp() override {
        open();
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    }
    void add(const std::string& name) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { add_selection_to_library(e, name, w, cx); });
    }
    const std::optional<ui::Toast>& toast() { return h.app.global<ui::ToastState>().current; }
    std::set<std::string> files() {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(library(), error))
            names.insert(entry.path().filename());
        return names;
    }
    gui::Entity<LibrarySheet> sheet = h.app.new_entity<LibrarySheet>([](auto&) { return LibrarySheet{}; });
    void wait_for_listing() {
        EXPECT_TRUE(gui::testing::settle_until(h.app, [&] { return sheet.read(h.app).loaded; }))
            << "the listing";
    }
};

TEST_F(LibraryFixture, AddingTwiceNumbersTheSecondAndKeepsTheDocument) {
    const std::size_t steps = tab().history().steps.size();
    for (int i = 0; i < 2; ++i) {
        add("Logo");
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->message, "\xE2\x80\x9CLogo\xE2\x80\x9D was added to the library.");
        EXPECT_FALSE(toast()->sticky);
    }
    EXPECT_EQ(files(), (std::set<std::string>{"Logo.qrlb", "Logo 2.qrlb"}));
    EXPECT_EQ(tab().history().steps.size(), steps);

    add("");
    EXPECT_TRUE(files().contains("My item.qrlb"));

    load_library(h.app, sheet.downgrade());
    wait_for_listing();
    ASSERT_EQ(sheet.read(h.app).listing.size(), 3u);
    EXPECT_EQ(sheet.read(h.app).listing[0].name, "Logo");
}

TEST_F(LibraryFixture, AFileInTheFoldersPlaceFailsTheSave) {
    fs::create_directories(library().parent_path());
    std::ofstream(library()) << "not a folder";
    add("Logo");
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, "The library item could not be saved.");
    EXPECT_TRUE(toast()->sticky);
}

TEST_F(LibraryFixture, ImportCopiesValidItemsAndNamesTheLastFailure) {
    const fs::path chosen = folder.path() / "chosen";
    fs::create_directories(chosen);
    const auto bytes = doc_format::write_library_item("Star", layout::model::default_styles({}));
    ASSERT_TRUE(bytes);
    std::ofstream(chosen / "star.qrlb", std::ios::binary) << *bytes;
    std::ofstream(chosen / "notes.txt") << "just notes";
    // Larger than an item may be: refused before a byte is read (sparse, so it takes no room).
    const fs::path huge = chosen / "huge.qrlb";
    std::ofstream(huge).close();
    fs::resize_file(huge, 200'000'000);

    import_library_items({chosen / "star.qrlb", huge, chosen / "notes.txt"}, sheet.downgrade(),
                         editor.downgrade(), h.app);
    EXPECT_EQ(files(), std::set<std::string>{"Star.qrlb"});
    std::ifstream copied(library() / "Star.qrlb", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), *bytes);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, "\xE2\x80\x9Cnotes.txt\xE2\x80\x9D cannot be read as a library item.");
    EXPECT_TRUE(toast()->sticky);

    import_library_items({huge}, sheet.downgrade(), editor.downgrade(), h.app);
    EXPECT_EQ(toast()->message, "\xE2\x80\x9Chuge.qrlb\xE2\x80\x9D cannot be read as a library item.");
    wait_for_listing();
    EXPECT_EQ(sheet.read(h.app).listing.size(), 1u);
}

}  // namespace
}  // namespace quirel_app::editor::library
