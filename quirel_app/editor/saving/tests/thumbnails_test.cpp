#include "quirel_app/editor/saving/thumbnails.hpp"

#include <algorithm>

#include "layout/samples/blank_document.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"

namespace quirel_app::editor {
namespace {

struct Thumbnails : testing::SavingFixture {
    void open_blank(double width, double height, std::uint64_t pages) {
        layout::samples::NewDocumentSettings settings;
        settings.width = width;
        settings.height = height;
        settings.pages = pages;
        open(layout::samples::build_blank_document(settings));
    }
    bool render() {
        const bool started =
            run([](Editor& e, gui::Window&, EditorContext& cx) { return start_thumbnail_render(e, cx); });
        return started && settle_until([&] { return !tab().thumbnails_running; });
    }
};

TEST_F(Thumbnails, APageIs160PixelsOnItsLongerSideAndOpaque) {
    open_blank(595.276, 841.89, 1);
    open_blank(841.89, 595.276, 1);
    for (std::size_t i = 0; i < 2; ++i) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, i, w, cx); });
        ASSERT_TRUE(render());
        const auto& picture = tab().thumbnails.at(0).picture;
        EXPECT_EQ(std::pair(picture->width, picture->height),
                  i == 0 ? std::pair(114, 160) : std::pair(160, 114));
        EXPECT_TRUE(std::ranges::all_of(picture->pixels, [](std::uint32_t p) { return p >> 24 == 255u; }));
    }
    // Fresh pages are not rendered again, nor after a change that leaves them as they were; a change on
    // the page makes it stale.
    const auto start = [&] {
        return run([](Editor& e, gui::Window&, EditorContext& cx) { return start_thumbnail_render(e, cx); });
    };
    EXPECT_FALSE(start());
    edit();
    EXPECT_FALSE(start());
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.pages.make_mut(0).items.make_mut().push_back(testing::shape(900));
            return {};
        });
    });
    EXPECT_TRUE(render());
}

TEST_F(Thumbnails, FiveHundredPagesCacheTheFirstFourHundred) {
    open_blank(200, 200, 500);
    ASSERT_TRUE(render());
    EXPECT_EQ(tab().thumbnails.size(), 400u);
    EXPECT_TRUE(tab().thumbnails.contains(399));
    EXPECT_FALSE(tab().thumbnails.contains(400));
}

}  // namespace
}  // namespace quirel_app::editor

#include "quirel_app/editor/saving/font_families.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

TEST(FontFamilies, RepeatsGoAndThePlainOrderHolds) {
    EXPECT_EQ(
        sorted_family_names({"Noto Sans", "DejaVu Sans", "noto sans", "DejaVu Sans", "Émigre", "Arial"}),
        (std::vector<std::string>{"Arial", "DejaVu Sans", "Noto Sans", "noto sans", "Émigre"}));
}

}  // namespace
}  // namespace quirel_app::editor
