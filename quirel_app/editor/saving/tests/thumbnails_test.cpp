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

// The pages wanted (those the strip shows) are made, those far from them let go of but the current page's,
// and made again alike when the strip comes back: what is held does not grow with the pages passed.
TEST_F(Thumbnails, OnlyThePagesWantedAreKeptAndFarOnesMadeAgainWhenWantedBack) {
    open_blank(200, 200, 500);
    const auto want = [&](std::size_t first, std::size_t end) {
        return run([&](Editor& e, gui::Window&, EditorContext&) {
            return want_thumbnails(*e.current(), first, end);
        });
    };
    const auto held = [&] {
        std::vector<std::size_t> pages;
        for (const auto& [page, thumbnail] : tab().thumbnails) {
            EXPECT_TRUE(thumbnail.picture) << "page " << page;
            pages.push_back(page);
        }
        std::ranges::sort(pages);
        return pages;
    };
    const auto range = [](std::size_t first, std::size_t end) {
        std::vector<std::size_t> pages{0};
        for (std::size_t p = first; p < end; ++p) pages.push_back(p);
        return pages;
    };
    EXPECT_TRUE(want(100, 150));
    ASSERT_TRUE(render());
    EXPECT_EQ(held(), range(100, 150));
    const std::vector<std::uint32_t> first_pixels = tab().thumbnails.at(120).picture->pixels;

    EXPECT_TRUE(want(400, 450));
    ASSERT_TRUE(render());
    EXPECT_EQ(held(), range(400, 450));

    // Within the margin nothing is let go of; past it, made again with the same pixels.
    EXPECT_FALSE(want(410, 450));
    EXPECT_EQ(held(), range(400, 450));
    EXPECT_TRUE(want(100, 150));
    ASSERT_TRUE(render());
    EXPECT_EQ(held(), range(100, 150));
    EXPECT_EQ(tab().thumbnails.at(120).picture->pixels, first_pixels);
    EXPECT_TRUE(thumbnails_current(tab()));
}

// While keys still merge into one step, only the current page's thumbnail is made again; the other
// pages the keys changed are made once typing rests.
TEST_F(Thumbnails, WhileTypingOnlyTheCurrentPageIsMadeAgain) {
    open_blank(200, 200, 3);
    run([&](Editor& e, gui::Window&, EditorContext&) { return want_thumbnails(*e.current(), 0, 3); });
    ASSERT_TRUE(render());
    ASSERT_EQ(tab().current_page, 0u);
    const auto picture = [&](std::size_t page) { return tab().thumbnails.at(page).picture; };
    const auto first = picture(0), third = picture(2);
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.pages.make_mut(0).items.make_mut().push_back(testing::shape(900));
            s.layout.pages.make_mut(2).items.make_mut().push_back(testing::shape(901));
            return {};
        });
        // As a key typed just now leaves it.
        e.current()->history().merge_time = cx.app().now();
    });
    ASSERT_TRUE(render());
    EXPECT_NE(picture(0), first);
    EXPECT_EQ(picture(2), third);
    EXPECT_FALSE(render());

    run([](Editor& e, gui::Window&, EditorContext&) { e.current()->history().merge_time.reset(); });
    ASSERT_TRUE(render());
    EXPECT_NE(picture(2), third);
    EXPECT_TRUE(thumbnails_current(tab()));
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
