#include <hb-subset.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <utility>

#include "gui/tests/settle_until.hpp"
#include "quirel_app/editor/handlers/glyph_sheet.hpp"
#include "quirel_app/editor/sheets/views/tests/tool_sheets_fixture.hpp"
#include "shell/tests/temp_folder.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::editor::testing {
namespace {

using layout::model::TextPos;

struct FindChange : ToolSheets {
    void SetUp() override {
        ToolSheets::SetUp();
        open(framed_state({"one cat, two cat", "red cat"}));
        act<quirel::FindChange>(on_find_change);
    }
    std::pair<TextPos, TextPos> selection() {
        const auto c = caret();
        return c ? std::pair{c->anchor, c->head} : std::pair<TextPos, TextPos>{};
    }
    void find(std::string_view text) {
        ASSERT_TRUE(click("find-text"));
        retype(text);
    }
    void replacement(std::string_view text) {
        ASSERT_TRUE(click("find-replacement"));
        retype(text);
    }
};

TEST_F(FindChange, FindNextWalksTheMatchesAndStartsAgain) {
    find("cat");
    const std::pair<TextPos, TextPos> expected[] = {
        {{0, 4}, {0, 7}}, {{0, 13}, {0, 16}}, {{1, 4}, {1, 7}}, {{0, 4}, {0, 7}}};
    for (const auto& match : expected) {
        ASSERT_TRUE(click("find-next"));
        EXPECT_EQ(texts("find-status"), "3 found.");
        EXPECT_EQ(selection(), match);
    }
    EXPECT_EQ(dialogs(), 1u);
}

TEST_F(FindChange, EnterInEitherFieldFindsTheNextMatch) {
    find("cat");
    h.input().press("enter");
    h.app.run_until_idle();
    h.redraw();
    EXPECT_EQ(texts("find-status"), "3 found.");
    EXPECT_EQ(selection(), (std::pair<TextPos, TextPos>{{0, 4}, {0, 7}}));
    ASSERT_TRUE(click("find-replacement"));
    h.input().press("enter");
    h.app.run_until_idle();
    h.redraw();
    EXPECT_EQ(selection(), (std::pair<TextPos, TextPos>{{0, 13}, {0, 16}}));
    EXPECT_EQ(paragraph_text(0), "one cat, two cat") << "Enter changes nothing";
    EXPECT_EQ(dialogs(), 1u);
}

TEST_F(FindChange, AnInvalidPatternChangesNothing) {
    ASSERT_TRUE(click("find-pattern"));
    find("(");
    ASSERT_TRUE(click("find-next"));
    EXPECT_EQ(texts("find-status"), "The pattern is not valid.");
    ASSERT_TRUE(click("find-change-all"));
    EXPECT_EQ(texts("find-status"), "The pattern is not valid.");
    EXPECT_EQ(paragraph_text(0), "one cat, two cat");
}

TEST_F(FindChange, ChangeAllPutsTheGroupBackWhileChangeTypesIt) {
    ASSERT_TRUE(click("find-pattern"));
    find("(c)at");
    replacement("$1");
    ASSERT_TRUE(click("find-next"));
    ASSERT_TRUE(click("find-change-one"));
    EXPECT_EQ(paragraph_text(0), "one $1, two cat");
    ASSERT_TRUE(click("find-change-all"));
    EXPECT_EQ(texts("find-status"), "2 changes.");
    EXPECT_EQ(paragraph_text(0), "one $1, two c");
    EXPECT_EQ(paragraph_text(1), "red c");
    find("dog");
    ASSERT_TRUE(click("find-change-all"));
    EXPECT_EQ(texts("find-status"), "0 changes.");
}

// While Change all is on its way its button reads Cancel, and a click on it stops the change.
TEST_F(FindChange, ChangeAllIsStoppedByItsButton) {
    find("cat");
    replacement("dog");
    std::promise<void> let_go;
    std::shared_future<void> held = let_go.get_future().share();
    for (int i = 0; i < 8; ++i) h.app.spawn(h.app.background_spawn([held] { held.wait(); })).detach();
    ASSERT_TRUE(click("find-change-all"));
    EXPECT_EQ(texts("find-change-all"), "Cancel");
    ASSERT_TRUE(click("find-change-all"));
    EXPECT_EQ(texts("find-status"), "Stopping\u2026");
    let_go.set_value();
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] {
        h.redraw();
        return texts("find-status") == "Change all was stopped; nothing was changed.";
    }));
    EXPECT_EQ(texts("find-change-all"), "Change all");
    EXPECT_EQ(paragraph_text(0), "one cat, two cat");
}

std::size_t cells_shown(gui::Window& window) {
    std::size_t cells = 0;
    for (const gui::FrameNode& node : window.frame_record().nodes)
        if (node.id.starts_with("glyph-") && node.id != "glyph-grid" && !node.id.starts_with("glyph-set"))
            ++cells;
    return cells;
}

TEST_F(ToolSheets, GlyphSetsShowTheirCellsAndClicksTypeInOrder) {
    h.app.set_global(ActiveEditor{editor.downgrade()});
    open(framed_state({"ab"}));
    run([](Editor& e, gui::Window&, EditorContext&) {
        e.current()->caret = TextCaret{std::nullopt, 30, {0, 2}, {0, 2}};
    });
    act<quirel::SpecialCharacters>(on_special_characters);
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(cells_shown(h.window()), 69u);
    ASSERT_TRUE(click("glyph-set-2"));
    EXPECT_EQ(cells_shown(h.window()), 49u);
    ASSERT_TRUE(click("glyph-set-1"));
    EXPECT_EQ(cells_shown(h.window()), 73u);

    for (std::string_view cell : {"glyph-20ac", "glyph-b1", "glyph-3c0"}) {
        ASSERT_TRUE(click(cell));
        h.clock->advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(paragraph_text(0), "ab€±π");
    ASSERT_EQ(steps(), 4u);
    for (std::size_t step = 1; step < 4; ++step)
        EXPECT_EQ(editor.read(h.app).current()->history().steps[step].label.text(), "Typing");
    EXPECT_EQ(dialogs(), 1u);
}

// DejaVu Sans cut down to Basic Latin, written into `folder`.
std::filesystem::path basic_latin_font(const std::filesystem::path& folder) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!blob) return {};
    hb_face_t* face = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    for (hb_codepoint_t c = 0x20; c <= 0x7E; ++c) hb_set_add(hb_subset_input_unicode_set(input), c);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    const std::filesystem::path path = folder / "basic-latin.ttf";
    if (subset) {
        hb_blob_t* bytes = hb_face_reference_blob(subset);
        unsigned int length = 0;
        const char* data = hb_blob_get_data(bytes, &length);
        std::ofstream(path, std::ios::binary).write(data, length);
        hb_blob_destroy(bytes);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return subset ? path : std::filesystem::path();
}

TEST(GlyphSets, AllInThisFontIsTheFontsOwnCharacters) {
    shell::testing::TempFolder folder;
    const std::filesystem::path font = basic_latin_font(folder.path());
    ASSERT_FALSE(font.empty());
    text_engine::FontScanInput input;
    input.listed = std::vector<text_engine::ListedFace>{{font.string(), 0, std::nullopt, nullptr}};
    text_engine::FontCollection fonts = text_engine::scan_fonts(std::move(input));
    layout::model::TextFormat format;
    format.font = layout::model::FontRequest{"DejaVu Sans", 400, false, 100};
    const glyphs::FontCharacters found = glyphs::font_characters(fonts, format);
    EXPECT_EQ(found.font_name, "DejaVu Sans");

    glyphs::GlyphSheet sheet;
    sheet.characters = found.characters;
    sheet.glyph_set.set = 3;
    const std::vector<char32_t> shown = sheets::glyph_set_characters(sheet);
    ASSERT_EQ(shown.size(), 94u);  // no space
    EXPECT_EQ(shown.front(), U'!');
    EXPECT_EQ(shown.back(), U'~');
    sheet.glyph_set.set = 2;
    EXPECT_EQ(sheets::glyph_set_characters(sheet).back(), U'\u02DD');
}

}  // namespace
}  // namespace quirel_app::editor::testing
