#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "layout/scene/page_raster.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The small pictures of the pages of the tab in view, rendered in the background after it changes.
namespace quirel_app::editor {

struct DocumentTab;

inline constexpr std::uint32_t thumbnail_size = 160;  // pixels on the longer side
// Pages made per background render, one a tick, nearest the current page first: the pages in view come
// first, and a render started while a change is being shown is short.
inline constexpr std::size_t thumbnail_batch = 64;
// Pages kept either side of those the strip shows: a short scroll back finds them made.
inline constexpr std::size_t thumbnail_margin = 32;

// Held weakly: a later step that replaces a page while its render runs lets the page go, with the
// composition its cell would still draw from, and the next render draws the page anew.
using PageScenes = std::vector<std::pair<std::uint64_t, std::weak_ptr<const layout::scene::PageSceneCell>>>;

struct RenderedThumbnail {
    std::uint64_t page = 0;
    std::uint64_t scene = 0;  // the serial of the page scene it shows
    std::shared_ptr<const gui::Image> picture;
};
using ThumbnailResults = std::vector<RenderedThumbnail>;

// Renders each page in order, every pixel opaque, as the pages strip draws it: made so here, off the window's
// thread, where a strip's worth arriving at once had cost the frame that showed them 3 ms. A page that fails,
// or whose cell no step holds any more, is left out.
ThumbnailResults render_thumbnails(const PageScenes& pages, layout::scene::RasterCache& cache);

// The tab's thumbnails are those of the pages wanted: an entry without a picture is a page waiting for
// its first. Marks pages [first, end) as wanted, and lets go of the pictures more than thumbnail_margin
// pages away from them but the current page's. True when a page was newly wanted.
bool want_thumbnails(DocumentTab& tab, std::size_t first, std::size_t end);

// Every wanted page and the current page have a thumbnail of their scene in the layout kept.
bool thumbnails_current(const DocumentTab& tab);

// Starts a render of up to thumbnail_batch of the wanted pages and the current page whose thumbnail does
// not show their current scene, nearest the current page first; of the current page alone while typed
// keys still merge into one step; none while one runs, a page template is edited or a pointer gesture
// runs. True when one started.
bool start_thumbnail_render(Editor& editor, EditorContext& cx);

// Keeps the results under the counter the render started with and drops pages past the document's end.
void store_thumbnails(Editor& editor, std::uint32_t serial, std::uint64_t counter, ThumbnailResults results,
                      EditorContext& cx);

}  // namespace quirel_app::editor
