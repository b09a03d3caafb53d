#include "quirel_app/editor/saving/merge_source.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "quirel_app/editor/extras/merge_sheet.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;
using testing::paragraph;

model::Item text_frame(model::Id id, model::Id story) {
    model::Item item = testing::shape(id);
    model::TextFrame frame;
    frame.story = story;
    item.kind = frame;
    return item;
}

model::Story story_of(model::Id id, model::BlockList blocks) {
    model::Story story;
    story.id = id;
    story.blocks = std::move(blocks);
    return story;
}

// Page 0: a frame of «Name» and <<City>>, a group holding a frame of a table naming «Email» and «Name»
// again, and a shape; page 1: a frame of «Other».
doc_format::DocumentState merge_page_state() {
    model::Document d = model::default_styles(model::Setup{});
    d.pages.resize(2);
    model::Item group = testing::shape(12);
    group.kind = model::Group{{text_frame(13, 31)}};
    d.pages.make_mut(0).items = model::ItemList(std::vector{text_frame(10, 30), group, testing::shape(11)});
    d.pages.make_mut(1).items = model::ItemList(std::vector{text_frame(14, 32)});
    model::Table table;
    table.columns = {50};
    table.rows = {20};
    model::Cell cell;
    cell.paragraphs = {paragraph("To «Email» for «Name»")};
    table.cells.push_back(cell);
    d.stories.push_back(base::Cow<model::Story>(story_of(30, {paragraph("Dear «Name» of <<City>>", true)})));
    d.stories.push_back(base::Cow<model::Story>(story_of(31, {table})));
    d.stories.push_back(base::Cow<model::Story>(story_of(32, {paragraph("«Other»")})));
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

TEST(MergeFieldNames, ThePageFramesGiveEachNameOnceInOrder) {
    const auto state = merge_page_state();
    EXPECT_EQ(page_merge_field_names(state, 0), (std::vector<std::string>{"Name", "City", "Email"}));
    EXPECT_EQ(page_merge_field_names(state, 1), (std::vector<std::string>{"Other"}));
    EXPECT_TRUE(page_merge_field_names(state, 2).empty());
}

struct MergeSource : testing::SavingFixture {
    std::vector<extras::MergeSheet> opened;

    MergeSource() {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->open_merge_sheet = [this](Editor&, extras::MergeSheet sheet, gui::Window&,
                                                EditorContext&) { opened.push_back(std::move(sheet)); };
            e.services = services;
        });
    }
    std::filesystem::path write(std::string_view name, std::string_view bytes) {
        const auto path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void choose(const std::filesystem::path& path) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { open_merge_source(e, path, w, cx); });
    }
    std::string toast_text() { return toast() ? toast()->message : std::string(); }
};

TEST_F(MergeSource, ARowsFileOpensTheSheetWithTheCurrentPagePlaceholders) {
    open(merge_page_state());
    choose(write("guests.csv", "Name,Email\nAda,ada@example.org\n"));
    ASSERT_EQ(opened.size(), 1u);
    const extras::MergeSheet& sheet = opened[0];
    EXPECT_EQ(sheet.file_name, "guests.csv");
    EXPECT_EQ(sheet.placeholders, (std::vector<std::string>{"Name", "City", "Email"}));
    ASSERT_TRUE(sheet.table);
    EXPECT_EQ(*sheet.table, (docimport::CsvRows{{"Name", "Email"}, {"Ada", "ada@example.org"}}));
    EXPECT_FALSE(sheet.keep);
    EXPECT_EQ(sheet.editor_window, h.window_id);
    EXPECT_TRUE(sheet.editor.upgrade());
    EXPECT_FALSE(toast());
}

TEST_F(MergeSource, RefusalsShowWhyAndOpenNothing) {
    open(merge_page_state());
    const std::string no_rows =
        "The file has no rows to merge. Its first row names the fields, the rows under it hold the values.";
    const struct {
        std::filesystem::path path;
        std::string toast;
    } cases[] = {
        {write("header.csv", "Name,Email\n"), no_rows},
        {write("empty.csv", ""), no_rows},
        {folder.path() / "missing.csv", "No such file or directory"},
        {write("big.csv", std::string(merge_source_limit + 1, 'a')), "The file is too large."},
    };
    for (const auto& c : cases) {
        choose(c.path);
        EXPECT_EQ(toast_text(), c.toast) << c.path;
        EXPECT_TRUE(toast()->sticky) << c.path;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(MergeSource, ExactlySixteenMebibytesAreRead) {
    std::string rows = "Name,Note\n";
    const std::string line = "Ada," + std::string(200, 'x') + "\n";
    while (rows.size() + 2 * line.size() <= merge_source_limit) rows += line;
    rows += "Bo," + std::string(merge_source_limit - rows.size() - 4, 'y') + "\n";
    ASSERT_EQ(rows.size(), 16777216u);
    choose(write("rows.csv", rows));
    ASSERT_EQ(opened.size(), 1u) << toast_text();
    EXPECT_TRUE(opened[0].placeholders.empty());  // no tab, so no page
    EXPECT_EQ(opened[0].table->back()[0], "Bo");
}

}  // namespace
}  // namespace quirel_app::editor
