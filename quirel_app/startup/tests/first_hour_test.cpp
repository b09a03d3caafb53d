#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doc/history.hpp"
#include "doc/package_reader.hpp"
#include "doc_format/content.hpp"
#include "doc_format/read_document.hpp"
#include "gui/app.hpp"
#include "gui/sdl_platform.hpp"
#include "gui/tests/xvfb.hpp"
#include "gui_kit/icons.hpp"
#include "layout/model/item_lookup.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/startup/tests/launch_as_program.hpp"
#include "quirel_app/startup/tests/real_app.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::startup {
namespace {

using namespace std::chrono_literals;
namespace model = layout::model;

constexpr std::string_view kTyped = "My first hour";

template <typename Kind>
bool is(const model::Item& item) {
    return std::holds_alternative<Kind>(item.kind);
}
bool is_rectangle(const model::Item& item) {
    const auto* shape = std::get_if<model::Shape>(&item.kind);
    return shape && std::holds_alternative<model::Rectangle>(*shape);
}

// The items of a page, inside groups too, that are of a kind.
std::size_t count_on(const model::Page& page, bool (*which)(const model::Item&)) {
    std::size_t count = 0;
    for (const model::Item& item : *page.items)
        model::visit_objects(item, [&](const model::Item& i) { count += which(i) ? 1 : 0; });
    return count;
}
std::size_t count_in(const model::Document& document, bool (*which)(const model::Item&)) {
    std::size_t count = 0;
    for (const model::Page& page : document.pages) count += count_on(page, which);
    return count;
}

// The paragraph holding the typed sentence.
const model::Para* typed_paragraph(const model::Document& document) {
    for (const auto& story : document.stories)
        for (const model::Block& block : story->blocks)
            if (const auto* para = std::get_if<model::Para>(&block))
                if (model::paragraph_text(*para).find(kTyped) != std::string::npos) return para;
    return nullptr;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::expected<doc_format::DocumentState, std::string> read_saved(const std::filesystem::path& path) {
    auto package = doc::unpack_package_file(path, doc::open_limits);
    if (!package) return std::unexpected(package.error().to_string());
    return doc_format::read_content(package->contents.document, package->contents.chunks);
}

// The first hour of a new user, on a fresh account.
class FirstHour : public testing::RealApp {
  protected:
    void SetUp() override {
        RealApp::SetUp();
        // A fresh account: no documents folder yet, a picture just downloaded.
        std::filesystem::create_directories(home_.path() / "Downloads");
        std::filesystem::copy_file(picture_source(), home_.path() / "Downloads" / "picture.png");
    }
    static std::filesystem::path picture_source() {
        return FOLVANE_SOURCE_DIR "/docimport/tests/fixtures/libreoffice/gradient.png";
    }
    std::size_t count(bool (*which)(const model::Item&)) { return count_in(document()->layout, which); }
};

TEST_F(FirstHour, ATemplateTypedStyledSavedAndOpenedAgainFromRecent) {
    open_template("template-flyer");
    if (HasFatalFailure()) return;
    const std::size_t pages = document()->layout.pages.size();

    // A text frame drawn with the text tool, a sentence typed into it, made bold and given a style.
    const gui::Point middle = node("canvas")->bounds.center();
    keys("t");
    drag(middle - gui::Point{120, 30}, middle + gui::Point{120, 30});
    // Typed once the caret shows in the new frame, as a person would; keys before it are shortcuts.
    ASSERT_TRUE(wait_for([&] {
        const auto editor = editor::active_editor(*app_);
        const editor::DocumentTab* tab = editor ? editor->read(*app_).current() : nullptr;
        return tab && tab->caret.has_value();
    })) << "caret\n"
        << state();
    type(kTyped);
    ASSERT_TRUE(wait_for([&] { return shows(kTyped); })) << dump();
    std::size_t before = step();
    keys("shift+Home");
    keys("ctrl+shift+b");
    ASSERT_TRUE(wait_for([&] { return step() > before; })) << "bold\n" << dump();
    before = step();
    click_id("ctx-style");
    std::string style_label;
    click([&]() -> const gui::FrameNode* {
        const gui::FrameNode* last = nullptr;
        for (const auto& n : main()->frame_record().nodes)
            if (n.role == gui::Role::MenuItem && n.bounds.bottom() < main()->viewport_size().height)
                last = &n;
        if (last) style_label = last->label;
        return last;
    });
    ASSERT_TRUE(wait_for([&] { return step() > before; })) << "style\n" << dump();
    const model::Para* styled = typed_paragraph(document()->layout);
    ASSERT_TRUE(styled && styled->style);
    const std::string style = *styled->style;
    const auto& styles = document()->layout.styles.sheet.paragraph_styles;
    const auto chosen =
        std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.id == style; });
    ASSERT_NE(chosen, styles.end());
    EXPECT_EQ(editor::style_display_name(chosen->id, chosen->name), style_label);

    // A page added, a rectangle drawn on it and the picture placed from the downloads folder.
    keys("Escape");
    keys("Escape");
    keys("ctrl+shift+p");
    ASSERT_TRUE(wait_for([&] { return document()->layout.pages.size() == pages + 1; })) << "page\n" << dump();
    // The new page is the one in view, empty.
    const std::size_t added = editor::active_editor(*app_)->read(*app_).current()->current_page;
    ASSERT_LT(added, pages + 1);
    EXPECT_TRUE(document()->layout.pages[added].items->empty());
    const std::size_t rectangles = count(is_rectangle);
    keys("m");
    drag(middle - gui::Point{80, 80}, middle + gui::Point{40, 40});
    ASSERT_TRUE(wait_for([&] { return count(is_rectangle) == rectangles + 1; })) << "rectangle\n" << dump();
    const std::size_t pictures = count(is<model::ImageFrame>);
    keys("ctrl+d");
    // Nothing was chosen in a panel yet: the place panel shows the home folder.
    ASSERT_TRUE(wait_for([&] { return node("panel-path") != nullptr; })) << dump();
    EXPECT_EQ(node("panel-path")->value, home_.path().string()) << dump();
    click([this] { return panel_row("Downloads"); }, 2);
    // The picture's row takes the folder's place: pointed at elsewhere along it, so its clicks are not
    // counted on from the folder's double click as a third and fourth.
    click([this] { return panel_row("picture.png"); }, 2, 0.25f);
    ASSERT_TRUE(wait_for([&] { return count(is<model::ImageFrame>) == pictures + 1; })) << "place\n"
                                                                                        << dump();

    // Undo takes the picture away, redo brings it back.
    keys("ctrl+z");
    ASSERT_TRUE(wait_for([&] { return count(is<model::ImageFrame>) == pictures; })) << "undo\n" << state();
    keys("ctrl+shift+z");
    ASSERT_TRUE(wait_for([&] { return count(is<model::ImageFrame>) == pictures + 1; })) << "redo\n"
                                                                                        << state();
    const std::string made = content(*document());

    // Saved where the panel starts, the documents folder it made, under the name it offers.
    keys("ctrl+s");
    ASSERT_TRUE(wait_for([&] { return node("panel-name") != nullptr; })) << dump();
    const auto documents = home_.path() / "Documents";
    EXPECT_EQ(node("panel-path")->value, documents.string()) << dump();
    keys("Return");
    ASSERT_TRUE(wait_for([&] { return history()->saved_step == history()->current_step; })) << dump();
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(documents)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".qrld");

    // The file holds what was made.
    auto read = read_saved(saved[0]);
    ASSERT_TRUE(read.has_value()) << read.error();
    const model::Document& file = read->layout;
    ASSERT_EQ(file.pages.size(), pages + 1);
    const model::Para* para = typed_paragraph(file);
    ASSERT_TRUE(para);
    EXPECT_EQ(para->style, style);
    const auto bold = std::find_if(para->runs.begin(), para->runs.end(), [](const model::Run& run) {
        return run.text == kTyped && run.props->font && run.props->font->weight == 700;
    });
    EXPECT_NE(bold, para->runs.end()) << model::paragraph_text(*para);
    EXPECT_EQ(count_in(file, is_rectangle), rectangles + 1);
    EXPECT_EQ(count_on(file.pages[added], is_rectangle), 1u);
    EXPECT_EQ(count_in(file, is<model::ImageFrame>), pictures + 1);
    const auto picture = std::find_if(file.assets.begin(), file.assets.end(),
                                      [](const model::PictureAsset& a) { return a.name == "picture.png"; });
    ASSERT_NE(picture, file.assets.end());
    EXPECT_EQ(*picture->data, file_bytes(picture_source()));
    EXPECT_EQ(content(*read), made);

    keys("ctrl+q");
    ASSERT_TRUE(wait_for([&] { return app_->stopped(); })) << "quit\n" << dump();
    stop();

    // The next start lists it first among the recent documents; it opens as it was made.
    start();
    ASSERT_TRUE(wait_for([&] { return node("recent-0") != nullptr; })) << dump();
    EXPECT_EQ(node("recent-0")->label, saved[0].filename().string());
    click_id("recent-0");
    ASSERT_TRUE(wait_for([&] { return document() && document()->layout.pages.size() == pages + 1; }))
        << dump();
    EXPECT_EQ(content(*document()), made);
}

}  // namespace
}  // namespace quirel_app::startup
