#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "layout/scene/page_raster.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The small pictures of the pages of the tab in view, rendered in the background after it changes.
namespace quirel_app::editor {

inline constexpr std::uint32_t thumbnail_size = 160;  // pixels on the longer side
inline constexpr std::size_t thumbnail_page_limit = 400;

using PageScenes = std::vector<std::pair<std::uint64_t, layout::scene::SharedPageSceneCell>>;

struct RenderedThumbnail {
    std::uint64_t page = 0;
    std::uint64_t scene = 0;  // the serial of the page scene it shows
    std::shared_ptr<const gui::Image> picture;
};
using ThumbnailResults = std::vector<RenderedThumbnail>;

// Renders each page in order, every pixel opaque, as the pages strip draws it: made so here, off the window's
// thread, where a strip's worth arriving at once had cost the frame that showed them 3 ms. A page that fails
// is left out.
ThumbnailResults render_thumbnails(const PageScenes& pages, layout::scene::RasterCache& cache);

// Starts a render of the current tab's pages among its first 400 whose scene is not the one their
// thumbnail shows; none while one runs or a page template is edited. True when one started.
bool start_thumbnail_render(Editor& editor, EditorContext& cx);

// Keeps the results under the counter the render started with and drops pages past the document's end.
void store_thumbnails(Editor& editor, std::uint32_t serial, std::uint64_t counter, ThumbnailResults results,
                      EditorContext& cx);

}  // namespace quirel_app::editor
