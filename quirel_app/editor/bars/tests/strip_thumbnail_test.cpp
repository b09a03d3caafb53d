#include <gtest/gtest.h>

#include <span>

#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/saving/thumbnails.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

// A page filled edge to edge with one pure colour.
Item filled(model::Id id, model::Rgb colour) {
    Item item = box(id, {-10, -10, 120, 220});
    item.appearance.fill = model::Paint{model::Solid{model::ColorRef{model::Color{model::Process{colour}}}}};
    return item;
}

// The strongest channel of a pixel, 0xff in it and nothing in the others.
std::uint32_t channel_of(std::uint32_t rgb) {
    const std::uint32_t r = rgb >> 16 & 0xff, g = rgb >> 8 & 0xff, b = rgb & 0xff;
    if (r > 200 && g < 60 && b < 60) return 0xff0000;
    if (g > 150 && r < 60 && b < 60) return 0x00ff00;
    if (b > 200 && r < 60 && g < 60) return 0x0000ff;
    return rgb;
}

struct StripThumbnails : BarsFixture {
    StripThumbnails() {
        show([](Editor& e, gui::Window& w, EditorContext& cx) { return pages_strip_spreads(e, w, cx); });
    }
    // Pages 100 x 200, each filled with its colour.
    void open_coloured(std::span<const model::Rgb> colours) {
        doc_format::DocumentState state = state_with({}, colours.size());
        state.layout.setup.width = 100;
        state.layout.setup.height = 200;
        for (std::size_t p = 0; p < colours.size(); ++p)
            state.layout.pages.make_mut(p).items = model::ItemList(std::vector{filled(100 + p, colours[p])});
        open(std::move(state));
    }
    // Every page's thumbnail drawn from its current scene, as the background render stores them.
    void render_all() {
        run([](Editor& e, gui::Window&, EditorContext& cx) {
            DocumentTab& tab = *e.current();
            PageScenes pages;
            const auto& scenes = current_layout(tab).page_scenes;
            for (std::size_t p = 0; p < scenes.size(); ++p) pages.emplace_back(p, scenes[p]);
            layout::scene::RasterCache cache;
            store_thumbnails(e, tab.serial(), tab.history().selection_changes,
                             render_thumbnails(pages, cache), cx);
        });
        redraw();
    }
    // The colour at the centre of a page of the strip.
    std::uint32_t shown_channel(std::size_t page) {
        const auto bounds = h.input().bounds_of("strip-page-" + std::to_string(page));
        if (!bounds) return 0xdeadbeef;
        const gui::Point centre = bounds->center();
        return channel_of(h.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)) & 0xffffff);
    }
};

TEST_F(StripThumbnails, PureRedGreenAndBluePagesShowTheirOwnColour) {
    const model::Rgb colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    open_coloured(colours);
    render_all();
    const std::uint32_t expected[] = {0xff0000, 0x00ff00, 0x0000ff};
    for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(shown_channel(p), expected[p]) << "page " << p << h.dump();
}

// Pages added in the middle: each later page keeps showing its own picture before any is drawn again, the
// new page shows none (white paper), and a fresh render of every page shows the same.
TEST_F(StripThumbnails, AddedPagesLeaveEveryThumbnailOnItsOwnPage) {
    const model::Rgb colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    open_coloured(colours);
    render_all();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        commands::add_pages(e, w, cx, 0, 1, commands::PageTemplateChoice::None, 0);
    });
    redraw();
    ASSERT_EQ(document().pages.size(), 4u);
    const std::uint32_t expected[] = {0xff0000, 0xffffff, 0x00ff00, 0x0000ff};
    for (const char* when : {"kept", "drawn again"}) {
        for (std::size_t p = 0; p < 4; ++p)
            EXPECT_EQ(shown_channel(p), expected[p]) << when << ", page " << p << h.dump();
        render_all();
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing
