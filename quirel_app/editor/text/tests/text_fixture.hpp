#pragma once

#include <string>
#include <vector>

#include "layout/compose/story_text_model.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::testing {

inline constexpr Id kStory = 40;

// A document whose story 40 holds the blocks.
inline doc_format::DocumentState story_state(layout::model::BlockList blocks) {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    d.pages.resize(1);
    layout::model::Story story;
    story.id = kStory;
    story.blocks = std::move(blocks);
    d.stories.push_back(base::Cow<layout::model::Story>(story));
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

struct TextFixture : EditorFixture {
    void open_story(layout::model::BlockList blocks) { open(story_state(std::move(blocks))); }
    void put_caret(layout::model::TextPos anchor, layout::model::TextPos head) {
        tab().caret = TextCaret{std::nullopt, kStory, anchor, head};
    }
    void put_caret(layout::model::TextPos at) { put_caret(at, at); }
    const layout::model::Story& story() {
        return *layout::model::find_story(tab().history().current_state().layout, kStory);
    }
    std::string plain() { return layout::compose::story_plain_text(story().blocks); }
    std::size_t steps() { return tab().history().steps.size(); }
};

}  // namespace quirel_app::editor::testing
