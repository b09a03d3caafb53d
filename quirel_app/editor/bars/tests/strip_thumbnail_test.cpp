#include <gtest/gtest.h>

#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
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
};

TEST_F(StripThumbnails, PureRedGreenAndBluePagesShowTheirOwnColour) {
    const model::Rgb colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    doc_format::DocumentState state = state_with({}, 3);
    state.layout.setup.width = 100;
    state.layout.setup.height = 200;
    for (std::size_t p = 0; p < 3; ++p)
        state.layout.pages.make_mut(p).items = model::ItemList(std::vector{filled(100 + p, colours[p])});
    open(std::move(state));
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        DocumentTab& tab = *e.current();
        PageScenes pages;
        const auto& scenes = current_layout(tab).page_scenes;
        for (std::size_t p = 0; p < scenes.size(); ++p) pages.emplace_back(p, scenes[p]);
        layout::scene::RasterCache cache;
        store_thumbnails(e, tab.serial(), tab.history().selection_changes, render_thumbnails(pages, cache),
                         cx);
    });
    redraw();
    const std::uint32_t expected[] = {0xff0000, 0x00ff00, 0x0000ff};
    for (std::size_t p = 0; p < 3; ++p) {
        const auto page = h.input().bounds_of("strip-page-" + std::to_string(p));
        ASSERT_TRUE(page) << h.dump();
        const gui::Point centre = page->center();
        EXPECT_EQ(channel_of(h.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y))), expected[p])
            << "page " << p;
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing
