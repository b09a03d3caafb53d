#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/story.hpp"
#include "texts/language.hpp"

namespace layout::samples {

// Puts the interface language back to English after a test that changes it.
class InterfaceLanguageTest : public ::testing::Test {
  protected:
    void TearDown() override { texts::set_ui_language(texts::Language::English); }
};

inline const std::vector<model::Item>& page_items(const model::Document& document, std::size_t page) {
    return *document.pages.at(page).items;
}

inline const model::TextFrame& text_frame(const model::Item& item) {
    const model::TextFrame* frame = model::as_text_frame(item);
    if (frame == nullptr) ADD_FAILURE() << "item " << item.id << " is not a text frame";
    static const model::TextFrame none;
    return frame ? *frame : none;
}

inline const model::Story& story_of(const model::Document& document, const model::Item& item) {
    const model::Story* story = model::find_story(document, text_frame(item).story);
    if (story == nullptr) ADD_FAILURE() << "the story of item " << item.id << " is missing";
    static const model::Story none;
    return story ? *story : none;
}

inline const model::Para& para_at(const model::Story& story, std::size_t index) {
    return std::get<model::Para>(story.blocks.at(index));
}

inline std::string text_at(const model::Story& story, std::size_t index) {
    return model::paragraph_text(para_at(story, index));
}

inline model::Paint swatch_fill(std::uint64_t swatch) {
    return model::Solid{model::SwatchRef{swatch}, 1.0f};
}

}  // namespace layout::samples
