#pragma once

#include <string>
#include <utility>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"
#include "layout/model/text_edit.hpp"
#include "text_engine/font_collection.hpp"

namespace layout::compose::testing {

// One font scan for every test of the binary.
inline LayoutContext& shared_context() {
    static LayoutContext context(text_engine::scan_system_fonts());
    return context;
}

// The shared context with nothing composed yet: no cached stories, no gathered values.
inline LayoutContext& clean_context() {
    LayoutContext& context = shared_context();
    context.stories.clear();
    context.placement_orders.clear();
    context.variables.clear();
    context.paragraphs_this_pass = 0;
    context.paragraphs_total = 0;
    return context;
}

inline model::Item text_frame(model::Id id, model::Id story, model::Rect bounds, std::uint16_t columns = 1) {
    model::Item item;
    item.id = id;
    item.kind = model::TextFrame{story, columns, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
    item.bounds = bounds;
    return item;
}

// A picture that text wraps around by its box, widened by `offset`.
inline model::Item wrapped_picture(model::Id id, model::Rect bounds, model::Insets offset) {
    model::Item picture;
    picture.id = id;
    picture.kind = model::ImageFrame{};
    picture.bounds = bounds;
    picture.appearance.wrap = model::Wrap{model::WrapMode::BoundingBox, offset};
    return picture;
}

inline model::Page page_of(std::vector<model::Item> items) {
    model::Page page;
    page.items = model::ItemList(std::move(items));
    return page;
}

inline std::string words(std::size_t n, std::size_t seed = 0) {
    static const char* list[] = {"quiet",   "river",  "stone",  "lantern",
                                 "harbour", "meadow", "copper", "window"};
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += list[(i * 7 + seed) % 8];
    }
    return out;
}

inline model::Para paragraph(const std::string& text, float size = 10.0f) {
    model::Para para = model::new_paragraph(std::nullopt, text);
    if (para.runs.empty()) para.runs.emplace_back();
    para.runs.front().props->size = size;
    para.runs.front().props->font = model::FontRequest{"Liberation Serif", 400, false, 100};
    return para;
}

inline model::Run special_run(model::RunSpecial special) {
    model::Run run;
    run.special = std::move(special);
    return run;
}

inline model::Story story_of(model::Id id, std::vector<model::Id> frames, model::BlockList blocks) {
    model::Story story;
    story.id = id;
    story.frames = std::move(frames);
    story.blocks = std::move(blocks);
    return story;
}

inline void add_story(model::Document& doc, model::Story story) {
    doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
}

}  // namespace layout::compose::testing
