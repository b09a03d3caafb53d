#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quirel_app/startup/tests/real_app.hpp"

namespace quirel_app::startup {
namespace {

using namespace std::chrono_literals;
namespace model = layout::model;
namespace compose = layout::compose;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The table of the first story that holds one, and that story's id.
std::optional<std::pair<model::Id, model::Table>> first_table(const model::Document& document) {
    for (const auto& story : document.stories)
        for (const model::Block& block : story->blocks)
            if (const auto* table = std::get_if<model::Table>(&block)) return std::pair(story->id, *table);
    return std::nullopt;
}

// A PDF written to its end.
bool whole_pdf(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char tail[16] = {};
    const bool read = std::fseek(file, -long(sizeof(tail)), SEEK_END) == 0 &&
                      std::fread(tail, 1, sizeof(tail), file) == sizeof(tail);
    std::fclose(file);
    return read && std::string_view(tail, sizeof(tail)).find("%%EOF") != std::string_view::npos;
}

// The pixel at (x, y) points of the PDF's first page, rendered at 72 pixels an inch.
std::optional<Rgb> pdf_pixel(const std::filesystem::path& pdf, double x, double y) {
    const std::filesystem::path ppm = pdf.parent_path() / "page";
    const std::string command =
        "pdftoppm -f 1 -l 1 -singlefile -r 72 '" + pdf.string() + "' '" + ppm.string() + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::FILE* file = std::fopen((ppm.string() + ".ppm").c_str(), "rb");
    if (!file) return std::nullopt;
    int width = 0, height = 0, most = 0;
    std::optional<Rgb> pixel;
    if (std::fscanf(file, "P6 %d %d %d", &width, &height, &most) == 3 && std::fgetc(file) != EOF && x >= 0 &&
        y >= 0 && x < width && y < height) {
        std::fseek(file, long((int(y) * width + int(x)) * 3), SEEK_CUR);
        unsigned char rgb[3] = {};
        if (std::fread(rgb, 1, 3, file) == 3) pixel = Rgb{rgb[0], rgb[1], rgb[2]};
    }
    std::fclose(file);
    return pixel;
}

// A new document from the first size the start screen offers, and a table put in by Insert Table
// with the keyboard: a frame of its own in the page's margins, the caret in its first cell.
class RealTables : public testing::RealApp {
  protected:
    void new_document_with_table() {
        start();
        click_id("welcome-skip");
        ASSERT_TRUE(wait_for([&] { return node("welcome-skip") == nullptr; })) << dump();
        click([&] {
            return first([](const gui::FrameNode& n) {
                return n.id.starts_with("preset-") && n.id != "preset-custom" && n.role == gui::Role::Button;
            });
        });
        ASSERT_TRUE(wait_for([&] { return document() && node("canvas"); })) << dump();
        keys("ctrl+alt+shift+t");
        ASSERT_TRUE(wait_for([&] { return node("table-rows") != nullptr; })) << dump();
        keys("Return");
        ASSERT_TRUE(wait_for([&] { return first_table(document()->layout).has_value(); })) << state();
        ASSERT_TRUE(wait_for([&] { return node("tb-row-below") != nullptr; })) << dump();
    }

    // Whether the window's last composition left the story overset.
    bool overset(model::Id story) {
        const auto editor = editor::active_editor(*app_);
        const editor::DocumentTab* tab = editor ? editor->read(*app_).current() : nullptr;
        if (!tab || !tab->layout_cache || !tab->layout_cache->composition) return false;
        for (const compose::ComposedStory& s : *tab->layout_cache->composition)
            if (s.story_id == story) return s.overset;
        return false;
    }

    // The window's last composition of the table's story once it shows `rows` rows of the table.
    const compose::ComposedStory* composed(model::Id story, std::size_t rows) {
        const auto editor = editor::active_editor(*app_);
        const editor::DocumentTab* tab = editor ? editor->read(*app_).current() : nullptr;
        if (!tab || !tab->layout_cache || !tab->layout_cache->composition) return nullptr;
        for (const compose::ComposedStory& s : *tab->layout_cache->composition) {
            if (s.story_id != story || s.table_layouts.empty()) continue;
            for (const compose::CellLayout& cell : s.table_layouts.front().cells)
                if (cell.row + 1 == rows) return &s;
        }
        return nullptr;
    }
};

TEST_F(RealTables, RowsAddedPastInsertTablesFrameShowTheStoryOverset) {
    new_document_with_table();
    const auto [story, table] = *first_table(document()->layout);
    const std::size_t rows = table.rows.size();
    const model::Story* found = model::find_story(document()->layout, story);
    ASSERT_TRUE(found && !found->frames.empty());
    const model::Id frame_id = found->frames.front();
    const model::Item* before = editor::find_document_item(document()->layout, frame_id);
    ASSERT_TRUE(before);
    const double height = before->bounds.y1 - before->bounds.y0;

    for (std::size_t added = 1; added <= 3; ++added) {
        scroll_to_and_click("tb-row-below");
        ASSERT_TRUE(wait_for([&] {
            return first_table(document()->layout)->second.rows.size() == rows + added;
        })) << state();
    }
    // The frame keeps the height Insert Table gave it, so the rows past it leave the story overset,
    // which the window reports, rather than being drawn outside the frame or lost unseen.
    EXPECT_TRUE(wait_for([&] { return overset(story); }, 20s)) << "the rows past the frame were not reported";
    const model::Item* frame = editor::find_document_item(document()->layout, frame_id);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(std::get<model::TextFrame>(frame->kind).auto_height);
    EXPECT_DOUBLE_EQ(frame->bounds.y1 - frame->bounds.y0, height);
}

TEST_F(RealTables, TableOptionsFillsShowOnTheCanvasAndInThePdf) {
    new_document_with_table();
    const model::Id story = first_table(document()->layout)->first;
    scroll_to_and_click("tb-options");
    ASSERT_TRUE(wait_for([&] { return node("table-options") != nullptr; })) << dump();
    // The chips follow the document's swatches: Paper, Black, Cyan and on to Grey, the ninth.
    click_id("to-header-fill-8");
    click_id("to-alternate-2");
    const std::size_t before = step();
    click_id("sheet-ok");
    ASSERT_TRUE(wait_for([&] { return step() > before && node("table-options") == nullptr; })) << state();

    // On the canvas: the heading row grey, the first body row bare, the second cyan.
    const auto table = first_table(document()->layout)->second;
    ASSERT_GE(table.rows.size(), 3u);
    const compose::ComposedStory* shown = nullptr;
    const auto fill_of = [&](std::size_t row) -> std::optional<model::Paint> {
        for (const compose::CellLayout& cell : shown->table_layouts.front().cells)
            if (cell.row == row && cell.column == 0) return cell.props.fill;
        return std::nullopt;
    };
    ASSERT_TRUE(wait_for([&] {
        shown = composed(story, table.rows.size());
        return shown && fill_of(2).has_value();
    })) << "no fill on the canvas";
    EXPECT_TRUE(fill_of(0).has_value());
    EXPECT_FALSE(fill_of(1).has_value());

    // The PDF, exported as a person does, shows the same.
    std::vector<std::pair<double, double>> middles;
    for (std::size_t row = 0; row < 3; ++row)
        for (const compose::CellLayout& cell : shown->table_layouts.front().cells)
            if (cell.row == row && cell.column == 0)
                middles.emplace_back((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    ASSERT_EQ(middles.size(), 3u);
    keys("Escape");
    keys("Escape");
    keys("ctrl+shift+e");
    click_id("sheet-ok");
    ASSERT_TRUE(wait_for([&] { return node("panel-name") != nullptr; })) << dump();
    keys("Return");
    std::optional<std::filesystem::path> pdf;
    ASSERT_TRUE(wait_for([&] {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path(), ignored))
            if (entry.path().extension() == ".pdf" && whole_pdf(entry.path())) pdf = entry.path();
        return pdf.has_value();
    })) << dump();
    const auto heading = pdf_pixel(*pdf, middles[0].first, middles[0].second);
    const auto first_body = pdf_pixel(*pdf, middles[1].first, middles[1].second);
    const auto second_body = pdf_pixel(*pdf, middles[2].first, middles[2].second);
    ASSERT_TRUE(heading && first_body && second_body);
    EXPECT_LT(heading->r, 200);
    EXPECT_LT(std::abs(heading->r - heading->b), 30);
    EXPECT_GT(first_body->r, 240);
    EXPECT_GT(first_body->b, 240);
    EXPECT_LT(second_body->r, 120);
    EXPECT_GT(second_body->b, 180);
}

}  // namespace
}  // namespace quirel_app::startup
