#include "quirel_app/editor/saving/thumbnails.hpp"

#include <algorithm>
#include <utility>

#include "quirel_app/editor/saving/job_bodies.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tasks/tick_tasks.hpp"

namespace quirel_app::editor {

ThumbnailResults render_thumbnails(const PageScenes& pages, layout::scene::RasterCache& cache) {
    ThumbnailResults results;
    for (const auto& [index, held] : pages) {
        const layout::scene::SharedPageSceneCell cell = held.lock();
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

namespace {

// Whether the page's thumbnail shows the page's scene now. A page whose scene was taken over from an
// earlier step shows what its thumbnail shows.
bool thumbnail_current(const DocumentTab& tab, const StepLayout& layout, std::size_t page) {
    const auto found = tab.thumbnails.find(page);
    return found != tab.thumbnails.end() && found->second.picture && layout.page_scenes[page] &&
           found->second.scene == layout.page_scenes[page]->serial();
}

// The wanted pages and the current one whose thumbnail is not current, nearest the current page first.
std::vector<std::size_t> stale_pages(const DocumentTab& tab, const StepLayout& layout) {
    const std::size_t pages = layout.page_scenes.size();
    std::vector<std::size_t> stale;
    for (const auto& [page, thumbnail] : tab.thumbnails)
        if (page < pages && page != tab.current_page && !thumbnail_current(tab, layout, page))
            stale.push_back(page);
    if (tab.current_page < pages && !thumbnail_current(tab, layout, tab.current_page))
        stale.push_back(tab.current_page);
    const auto apart = [&](std::size_t page) {
        return page > tab.current_page ? page - tab.current_page : tab.current_page - page;
    };
    std::ranges::sort(
        stale, [&](std::size_t a, std::size_t b) { return std::pair(apart(a), a) < std::pair(apart(b), b); });
    return stale;
}

}  // namespace

bool want_thumbnails(DocumentTab& tab, std::size_t first, std::size_t end) {
    const std::size_t low = first > thumbnail_margin ? first - thumbnail_margin : 0;
    const std::size_t high = end + thumbnail_margin;
    std::erase_if(tab.thumbnails, [&](const auto& entry) {
        return entry.first != tab.current_page && (entry.first < low || entry.first >= high);
    });
    bool added = false;
    for (std::size_t page = first; page < end; ++page)
        added = tab.thumbnails.try_emplace(page).second || added;
    return added;
}

bool thumbnails_current(const DocumentTab& tab) {
    return tab.layout_cache && stale_pages(tab, *tab.layout_cache).empty();
}

bool start_thumbnail_render(Editor& editor, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || tab->thumbnails_running || tab->history().edited_template || editor.gesture) return false;
    const std::uint64_t counter = tab->history().selection_changes;
    const StepLayout& layout = current_layout(*tab);
    std::vector<std::size_t> stale = stale_pages(*tab, layout);
    // While keys still merge into one step, the lines they move change the pages after the caret's at
    // nearly every key: only the current page's thumbnail follows, the others catch up once typing rests.
    if (tab->history().merge_time)
        std::erase_if(stale, [&](std::size_t page) { return page != tab->current_page; });
    if (stale.size() > thumbnail_batch) stale.resize(thumbnail_batch);
    PageScenes chosen;
    for (const std::size_t page : stale) chosen.emplace_back(page, layout.page_scenes[page]);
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
