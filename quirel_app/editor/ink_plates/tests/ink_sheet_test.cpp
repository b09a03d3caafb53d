#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gui/div.hpp"
#include "gui/tests/harness.hpp"
#include "gui/tests/settle_until.hpp"
#include "quirel_app/editor/ink_plates/ink_sheet.hpp"

namespace quirel_app::editor::ink_plates {
namespace {

using namespace std::chrono_literals;

// A renderer that answers after the delay with a picture `width` pixels wide; its job holds `held`
// until it has posted the picture.
PlateRenderer answering(std::uint32_t width, std::chrono::milliseconds delay, std::shared_ptr<int> held) {
    return [width, delay, held](const layout::scene::PageScene&) -> std::optional<layout::scene::PageImage> {
        std::this_thread::sleep_for(delay);
        layout::scene::PageImage image;
        image.width = width;
        image.height = 1;
        image.pixels.assign(std::size_t{width} * 4, 255);
        return image;
    };
}

TEST(InkSheet, QuickChoicesEndWithTheLastOnesPreview) {
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};
    auto page = std::make_shared<layout::scene::PageScene>();
    page->width = 10;
    page->height = 10;
    gui::Entity<InkSheet> sheet = h.app.new_entity<InkSheet>([&](auto&) {
        return InkSheet{
            {{"Cyan", ProcessPlate{0}}, {"Magenta", ProcessPlate{1}}, {"Yellow", ProcessPlate{2}}},
            page,
            0,
            {}};
    });
    // The first render is the slowest and finishes last.
    const std::pair<std::uint32_t, std::chrono::milliseconds> renders[] = {{1, 300ms}, {2, 50ms}, {3, 0ms}};
    auto held = std::make_shared<int>(0);
    for (std::size_t i = 0; i < 3; ++i)
        sheet.update(h.app, [&](InkSheet& s, gui::Context<InkSheet>& cx) {
            s.chosen = i;
            spawn_plate_preview(s, cx, answering(renders[i].first, renders[i].second, held));
        });
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return held.use_count() == 1; }))
        << "the three renders";
    h.app.run_until_idle();
    const InkSheet& s = sheet.read(h.app);
    EXPECT_EQ(s.preview.generation, 3u);
    ASSERT_TRUE(s.preview.picture && *s.preview.picture);
    EXPECT_EQ((*s.preview.picture)->width, 3);
}

}  // namespace
}  // namespace quirel_app::editor::ink_plates
