#pragma once

#include <memory>

#include "layout/compose/composition_cache.hpp"
#include "layout/samples/sample_document.hpp"
#include "layout/scene/export_job_context.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "text_engine/font_collection.hpp"

namespace canvas::testing {

// The first page of the first built-in template, composed and placed at the document origin.
inline std::shared_ptr<const layout::scene::TileSource> template_page_source() {
    const auto state = layout::samples::build_sample_document(0);
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    const auto stories = layout::scene::export_job_context(context, "", state.layout);
    const layout::scene::ComposedText text(state.layout, stories);
    auto scene = std::make_shared<const layout::scene::PageScene>(
        layout::scene::draw_page_items(state.layout, text, 0, false));
    auto source = std::make_shared<layout::scene::TileSource>();
    source->pages.push_back({{0, 0, scene->width, scene->height, 0, 0}, scene});
    source->cache = std::make_shared<layout::scene::RasterCache>();
    return source;
}

}  // namespace canvas::testing
