#include "quirel_app/editor/saving/thumbnails.hpp"

#include "quirel_app/editor/saving/job_bodies.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tasks/tick_tasks.hpp"

namespace quirel_app::editor {

ThumbnailResults render_thumbnails(const PageScenes& pages, layout::scene::RasterCache& cache) {
    ThumbnailResults results;
    for (const auto& [index, cell] : pages) {
        // Most of these pages are not in view: their scenes are let go once the picture is made.
        const layout::scene::SharedPageScene scene = cell ? cell->scene_unkept() : nullptr;
        if (!scene) continue;
        layout::scene::TilePixels words = layout::scene::render_page_words(scene, cache, thumbnail_size);
        if (words.width == 0 || words.height == 0) continue;
        auto picture = std::make_shared<gui::Image>();
        picture->width = static_cast<int>(words.width);
        picture->height = static_cast<int>(words.height);
        picture->pixels = std::move(words.pixels);
        results.push_back({index, cell->serial(), std::move(picture)});
    }
    return results;
}

bool start_thumbnail_render(Editor& editor, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || tab->thumbnails_running || tab->history().edited_template) return false;
    const std::uint64_t counter = tab->history().selection_changes;
    const StepLayout& layout = current_layout(*tab);
    PageScenes chosen;
    const std::size_t looked = std::min(layout.page_scenes.size(), thumbnail_page_limit);
    for (std::size_t i = 0; i < looked; ++i) {
        // A page whose scene was taken over from an earlier step shows what its thumbnail shows.
        const auto found = tab->thumbnails.find(i);
        if (found == tab->thumbnails.end() || found->second.scene != layout.page_scenes[i]->serial())
            chosen.emplace_back(i, layout.page_scenes[i]);
    }
    if (chosen.empty()) return false;
    tab->thumbnails_running = true;
    auto job = cx.app().background_spawn([pages = std::move(chosen), cache = editor.raster_cache] {
        return render_thumbnails_job(pages, cache);
    });
    tasks::thumbnail_task<Editor, ThumbnailResults>(
        cx.app(), cx.weak_entity(), std::move(job), tab->serial(), counter,
        [](Editor& e, std::uint32_t serial, std::uint64_t at, ThumbnailResults results, EditorContext& c) {
            store_thumbnails(e, serial, at, std::move(results), c);
        });
    return true;
}

void store_thumbnails(Editor& editor, std::uint32_t serial, std::uint64_t counter, ThumbnailResults results,
                      EditorContext& cx) {
    const auto index = tab_with_serial(editor, serial);
    if (!index) return;
    DocumentTab& tab = editor.tabs[*index];
    tab.thumbnails_running = false;
    for (auto& [page, scene, picture] : results)
        tab.thumbnails[page] = PageThumbnail{counter, std::move(picture), scene};
    const std::size_t pages = tab.history().current_state().layout.pages.size();
    std::erase_if(tab.thumbnails, [&](const auto& entry) { return entry.first >= pages; });
    cx.notify();
}

}  // namespace quirel_app::editor
