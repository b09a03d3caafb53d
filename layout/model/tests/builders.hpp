#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::model::fixtures {

inline Item text_frame(Id id, Id story) {
    Item item;
    item.id = id;
    item.kind = TextFrame{story, 1, 12.0, VerticalAlign::Top, false, false, std::nullopt};
    item.bounds = {0, 0, 100, 100};
    return item;
}

inline Item shape(Id id) {
    Item item;
    item.id = id;
    item.kind = Shape{Rectangle{}};
    return item;
}

inline Item picture(Id id, std::optional<Id> asset) {
    Item item;
    item.id = id;
    item.kind = ImageFrame{asset, ImageFit::Manual, {}, 1.0};
    return item;
}

inline Item group(Id id, std::vector<Item> children) {
    Item item;
    item.id = id;
    item.kind = Group{std::move(children)};
    return item;
}

inline Item with_page_link(Item item, std::uint64_t page) {
    item.link = PageLink{page};
    return item;
}

inline Page page_of(std::vector<Item> items) {
    Page page;
    page.items = ItemList(std::move(items));
    return page;
}

inline Cow<Story> story_of(Id id, std::vector<Id> frames, std::vector<std::string> paragraphs) {
    Story story;
    story.id = id;
    story.frames = std::move(frames);
    for (const std::string& text : paragraphs) story.blocks.emplace_back(new_paragraph(std::nullopt, text));
    return Cow<Story>(std::move(story));
}

// The text of every paragraph block, in order.
inline std::vector<std::string> texts(const Story& story) {
    std::vector<std::string> out;
    for (const Block& block : story.blocks) {
        if (const Para* para = std::get_if<Para>(&block)) out.push_back(paragraph_text(*para));
    }
    return out;
}

inline std::vector<Id> ids(const std::vector<Item>& items) {
    std::vector<Id> out;
    for (const Item& item : items) out.push_back(item.id);
    return out;
}

}  // namespace layout::model::fixtures
