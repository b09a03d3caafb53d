#include "layout/scene/page_scene_cell.hpp"

#include <utility>

namespace layout::scene {
namespace {

std::uint64_t next_serial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A function that draws one page, as a drawer.
class FunctionDrawer final : public PageDrawer {
  public:
    explicit FunctionDrawer(std::function<PageScene()> draw) : draw_(std::move(draw)) {}
    PageScene draw(std::size_t) const override { return draw_(); }

  private:
    std::function<PageScene()> draw_;
};

SharedPageDrawer drawer_of(std::function<PageScene()> draw) {
    return draw ? std::make_shared<const FunctionDrawer>(std::move(draw)) : nullptr;
}

PageScene outline_of(const PageScene& scene) {
    PageScene outline;
    outline.page_index = scene.page_index;
    outline.width = scene.width;
    outline.height = scene.height;
    outline.bleed_box = scene.bleed_box;
    return outline;
}

}  // namespace

PageSceneCell::PageSceneCell(SharedPageScene scene)
    : outline_(scene ? outline_of(*scene) : PageScene{}), serial_(next_serial()), scene_(std::move(scene)) {}

PageSceneCell::PageSceneCell(PageScene outline, std::function<PageScene()> draw)
    : PageSceneCell(std::move(outline), drawer_of(std::move(draw))) {}

PageSceneCell::PageSceneCell(PageScene outline, SharedPageDrawer drawer)
    : outline_(std::move(outline)), serial_(next_serial()), drawer_(std::move(drawer)) {
    outline_.nodes.clear();
}

const SharedPageScene& PageSceneCell::scene() const {
    std::call_once(drawn_, [this] {
        // Taken out, so that what the drawing read is let go as soon as it is done with.
        SharedPageDrawer drawer;
        {
            const std::lock_guard lock(draw_mutex_);
            drawer = std::exchange(drawer_, nullptr);
        }
        if (!drawer) return;
        scene_ = std::make_shared<const PageScene>(drawer->draw(outline_.page_index));
    });
    return scene_;
}

SharedPageScene PageSceneCell::scene_unkept() const {
    SharedPageDrawer drawer;
    {
        const std::lock_guard lock(draw_mutex_);
        drawer = drawer_;
    }
    if (!drawer) return scene();
    return std::make_shared<const PageScene>(drawer->draw(outline_.page_index));
}

void PageSceneCell::draw_from(std::function<PageScene()> draw) const {
    draw_from(drawer_of(std::move(draw)));
}

void PageSceneCell::draw_from(SharedPageDrawer drawer) const {
    const std::lock_guard lock(draw_mutex_);
    // Taken by a drawing already, or made from a scene: nothing earlier is held.
    if (drawer_) drawer_ = std::move(drawer);
}

}  // namespace layout::scene
