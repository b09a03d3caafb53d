#include "layout/compose/compose_story.hpp"

#include <algorithm>

#include "layout/compose/compose_into_frames.hpp"
#include "layout/compose/object_style.hpp"

namespace layout::compose {

std::vector<ChainFrameRef> story_chain_frames(const model::Document& document, const model::Story& story) {
    std::vector<ChainFrameRef> out;
    for (model::Id id : story.frames) {
        for (std::size_t p = 0; p < document.pages.size(); ++p) {
            const auto& items = *document.pages[p].items;
            const auto found =
                std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id == id; });
            if (found == items.end()) continue;
            const model::Item& item = *found;
            const ResolvedAppearance look = resolve_object_style(document.styles.objects, item);
            ChainFrame frame;
            frame.x0 = item.bounds.x0 + look.inset.left;
            frame.y0 = item.bounds.y0 + look.inset.top;
            frame.x1 = std::max(item.bounds.x1 - look.inset.right, frame.x0);
            frame.y1 = std::max(item.bounds.y1 - look.inset.bottom, frame.y0);
            const auto& t = item.transform;
            frame.transform = {t.a, t.b, t.c, t.d, t.e, t.f};
            frame.page_index = p;
            frame.item_id = item.id;
            if (const auto* text = std::get_if<model::TextFrame>(&item.kind)) {
                frame.vertical_align = static_cast<std::uint8_t>(text->vertical);
                frame.auto_height = text->auto_height;
            }
            out.push_back({frame, &item});
            break;
        }
    }
    return out;
}

ComposedStory compose_story(LayoutContext& context, const model::Document& document,
                            const CompositionJob& job, model::Id story_id,
                            std::optional<std::uint64_t> template_page, std::vector<ChainFrameRef> frames) {
    ComposedStory out;
    const model::Story* story = model::find_story(document, story_id);
    if (story == nullptr) return out;
    std::vector<ChainFrame> chain;
    std::vector<const model::Item*> items;
    chain.reserve(frames.size());
    items.reserve(frames.size());
    for (auto& ref : frames) {
        ref.frame.text_path.reset();
        chain.push_back(std::move(ref.frame));
        items.push_back(ref.item);
    }
    compose_into_frames(out, context, document, job, *story, template_page, std::move(chain), items, {});
    return out;
}

}  // namespace layout::compose
