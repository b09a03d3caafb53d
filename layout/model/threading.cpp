#include "layout/model/threading.hpp"

#include <algorithm>
#include <optional>

#include "layout/model/item_lookup.hpp"

namespace layout::model {
namespace {

Id choose_layer(Document& document) {
    for (const Layer& layer : document.layers) {
        if (!layer.locked) return layer.id;
    }
    if (!document.layers.empty()) return document.layers.front().id;
    Layer layer;
    layer.id = take_id(document);
    layer.name = "Layer 1";
    layer.color = "#4f7cff";
    layer.visible = true;
    layer.locked = false;
    layer.printable = true;
    document.layers.push_back(std::move(layer));
    return document.layers.back().id;
}

struct FoundFrame {
    ItemListPlace place;
    const Item* item;
    const TextFrame* frame;
};

std::optional<FoundFrame> find_text_frame(const Document& document, Id id) {
    const std::optional<ItemListPlace> place = find_item_list(document, id);
    if (!place) return std::nullopt;
    const Item* item = find_item(item_list(document, *place), id);
    const TextFrame* frame = as_text_frame(*item);
    if (frame == nullptr) return std::nullopt;
    return FoundFrame{*place, item, frame};
}

}  // namespace

std::expected<Id, ModelError> add_page_text_frame(Document& document, std::size_t page, Rect bounds,
                                                  BlockList blocks) {
    if (page >= document.pages.size()) return std::unexpected(ModelError::NoSuchPage);
    const Id story_id = take_id(document);
    const Id frame_id = take_id(document);
    const Id layer = choose_layer(document);

    Story story;
    story.id = story_id;
    story.blocks = std::move(blocks);
    story.frames = {frame_id};
    document.stories.emplace_back(std::move(story));

    Item frame;
    frame.id = frame_id;
    frame.layer = layer;
    frame.kind =
        TextFrame{story_id, 1, document.setup.gutter, VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = bounds;
    document.pages.make_mut(page).items.make_mut().push_back(std::move(frame));
    return frame_id;
}

std::expected<void, ModelError> thread_frames(Document& document, Id a, Id b) {
    const std::optional<FoundFrame> first = find_text_frame(document, a);
    if (!first) return std::unexpected(ModelError::NoSuchItem);
    const std::optional<FoundFrame> second = find_text_frame(document, b);
    if (!second) return std::unexpected(ModelError::NoSuchItem);
    if (first->place.on_template() != second->place.on_template()) {
        return std::unexpected(ModelError::TemplateToPage);
    }
    if (first->frame->path || second->frame->path) return std::unexpected(ModelError::PathTextFlow);
    const Id story_a = first->frame->story;
    const Id story_b = second->frame->story;
    if (story_a == story_b) return {};
    // Checked before anything changes, so that a failure leaves the document as it was.
    if (find_story(document, story_a) == nullptr) return std::unexpected(ModelError::NoSuchStory);

    BlockList moving;
    if (const Story* source = find_story(document, story_b)) {
        auto first_content =
            std::find_if(source->blocks.begin(), source->blocks.end(), [](const Block& block) {
                const Para* para = std::get_if<Para>(&block);
                return para == nullptr || !para->runs.empty();
            });
        moving = BlockList(first_content, source->blocks.end());
    }
    document.stories.erase_if([&](const Cow<Story>& s) { return s->id == story_b; });

    Story& target = *find_story_mut(document, story_a);
    auto at = std::find(target.frames.begin(), target.frames.end(), a);
    target.frames.insert(at == target.frames.end() ? at : at + 1, b);
    target.blocks.insert(target.blocks.end(), std::make_move_iterator(moving.begin()),
                         std::make_move_iterator(moving.end()));

    Item* frame_b = find_layout_item_mut(document, b);
    as_text_frame(*frame_b)->story = story_a;
    return {};
}

}  // namespace layout::model
