#include "layout/scene/page_scene_cell.hpp"

#include <utility>

namespace layout::scene {
namespace {

std::uint64_t next_serial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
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
    : outline_(std::move(outline)), serial_(next_serial()), draw_(std::move(draw)) {
    outline_.nodes.clear();
}

const SharedPageScene& PageSceneCell::scene() const {
    std::call_once(drawn_, [this] {
        // Taken out, so that what the drawing read is let go as soon as it is done with.
        std::function<PageScene()> draw;
        {
            const std::lock_guard lock(draw_mutex_);
            draw = std::move(draw_);
            draw_ = nullptr;
        }
        if (!draw) return;
        scene_ = std::make_shared<const PageScene>(draw());
    });
    return scene_;
}

SharedPageScene PageSceneCell::scene_unkept() const {
    std::function<PageScene()> draw;
    {
        const std::lock_guard lock(draw_mutex_);
        draw = draw_;
    }
    if (!draw) return scene();
    return std::make_shared<const PageScene>(draw());
}

void PageSceneCell::draw_from(std::function<PageScene()> draw) const {
    const std::lock_guard lock(draw_mutex_);
    // Taken by a drawing already, or made from a scene: nothing earlier is held.
    if (draw_) draw_ = std::move(draw);
}

}  // namespace layout::scene
