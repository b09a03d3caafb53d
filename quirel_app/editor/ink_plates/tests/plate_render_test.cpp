#include "quirel_app/editor/ink_plates/plate_render.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "gui/tests/settle_until.hpp"
#include "layout/scene/path_tools.hpp"
#include "quirel_app/editor/ink_plates/plate_preview_task.hpp"
#include "quirel_app/editor/tasks/tests/task_fixture.hpp"

namespace quirel_app::editor::ink_plates {
namespace {

using namespace std::chrono_literals;
namespace model = layout::model;
namespace scene = layout::scene;

scene::SceneNode box(double x0, double x1, model::Color color) {
    scene::PathNode path;
    path.path = scene::rectangle_path({x0, 0, x1, 100});
    path.fill = scene::SolidPaint{std::move(color)};
    return path;
}

// Left third 400 % (CMYK all full), middle third 300 % (CMY), right third empty paper.
std::shared_ptr<const scene::PageScene> inked_page() {
    auto page = std::make_shared<scene::PageScene>();
    page->width = 300;
    page->height = 100;
    page->nodes = {box(0, 100, model::Process{model::Cmyk{1, 1, 1, 1}}),
                   box(100, 200, model::Process{model::Cmyk{1, 1, 1, 0}})};
    return page;
}

std::uint32_t pixel(const PlatePicture& picture, int x, int y) {
    return picture->pixels[static_cast<std::size_t>(y * picture->width + x)] & 0x00ffffff;
}

constexpr std::uint32_t red = 230u << 16 | 30u << 8 | 30u;
constexpr std::uint32_t white = 0xffffff;

TEST(PlateRender, AllInksMarksMoreThan302PercentRed) {
    const auto picture = plate_render_job({{}, AllInks{}, inked_page()});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ((*picture)->width, 480);
    EXPECT_EQ((*picture)->height, 160);
    EXPECT_EQ(pixel(*picture, 80, 80), red);
    EXPECT_NE(pixel(*picture, 240, 80), red);
    EXPECT_EQ(pixel(*picture, 400, 80), white);

    const auto black = plate_render_job({{}, ProcessPlate{3}, inked_page()});
    ASSERT_TRUE(black.has_value());
    EXPECT_EQ(pixel(*black, 80, 80), 0u);
    EXPECT_EQ(pixel(*black, 240, 80), white);
}

TEST(PlateRender, TwoSpotInksMakeSevenRenders) {
    std::atomic<int> renders = 0;
    const PlateRenderer base = plate_renderer();
    const PlateRenderer counting = [&](const scene::PageScene& page) {
        ++renders;
        return base(page);
    };
    EXPECT_TRUE(plate_render_job({{"Gold", "Silver"}, AllInks{}, inked_page()}, counting).has_value());
    EXPECT_EQ(renders, 7);

    renders = 0;
    const PlateRenderer failing_third = [&](const scene::PageScene& page) -> std::optional<scene::PageImage> {
        if (++renders == 3) return std::nullopt;
        return base(page);
    };
    EXPECT_FALSE(plate_render_job({{"Gold"}, AllInks{}, inked_page()}, failing_third).has_value());
}

struct Sheet {
    PlatePreview preview;
    std::vector<std::uint64_t> shown;
};

struct PlatePreviews : tasks::testing::TaskFixture {
    gui::Entity<Sheet> sheet = h.app.new_entity<Sheet>([](gui::Context<Sheet>&) { return Sheet{}; });
    // Held besides by each render's job until the job has posted its picture.
    std::shared_ptr<int> renders = std::make_shared<int>(0);

    void request(InkPlate plate, PlateRenderer render) {
        const std::uint64_t generation = ++sheet.update(
            h.app, [](Sheet& s, gui::Context<Sheet>&) -> std::uint64_t& { return s.preview.generation; });
        plate_preview_task<Sheet>(
            h.app, sheet.downgrade(),
            plate_render_on_pool(
                h.app, {{}, plate, inked_page()},
                [render, held = renders](const scene::PageScene& page) { return render(page); }),
            generation,
            [](Sheet& s, std::optional<PlatePicture> picture, std::uint64_t g, gui::Context<Sheet>&) {
                if (set_plate_preview(s.preview, std::move(picture), g)) s.shown.push_back(g);
            });
    }
    // Runs the App until every render has ended and its picture was taken in.
    void settle_renders() {
        EXPECT_TRUE(gui::testing::settle_until(h.app, [&] { return renders.use_count() == 1; }))
            << "the renders";
        settle();
    }
};

TEST_F(PlatePreviews, TheLatestChoiceWinsWhateverFinishesFirst) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const PlateRenderer base = plate_renderer();
    request(ProcessPlate{0}, [released, base](const scene::PageScene& page) {
        released.wait();
        return base(page);
    });
    request(ProcessPlate{3}, base);
    EXPECT_TRUE(gui::testing::settle_until(h.app, [&] { return !sheet.read(h.app).shown.empty(); }));
    release.set_value();
    settle_renders();
    const Sheet& s = sheet.read(h.app);
    EXPECT_EQ(s.shown, std::vector<std::uint64_t>{2});
    ASSERT_TRUE(s.preview.picture.has_value());
    EXPECT_EQ(pixel(*s.preview.picture, 80, 80), 0u);  // black's plate: full black ink there
    EXPECT_EQ(pixel(*s.preview.picture, 240, 80), white);
}

TEST_F(PlatePreviews, AFailedLatestRenderEmptiesThePreview) {
    request(ProcessPlate{3}, plate_renderer());
    settle_renders();
    ASSERT_TRUE(sheet.read(h.app).preview.picture.has_value());
    request(ProcessPlate{1}, [](const scene::PageScene&) { return std::optional<scene::PageImage>(); });
    settle_renders();
    EXPECT_FALSE(sheet.read(h.app).preview.picture.has_value());
    EXPECT_EQ(sheet.read(h.app).shown, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace quirel_app::editor::ink_plates
