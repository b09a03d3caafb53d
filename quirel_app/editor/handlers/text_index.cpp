#include <string>
#include <vector>

#include "layout/model/story_edit.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/extras/collections.hpp"
#include "quirel_app/editor/extras/contents.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

constexpr std::string_view index_mark = "index";

bool is_index_story(const model::Story& story) {
    const base::json::Value* mark = story.extra.find(index_mark);
    return mark && mark->is_bool() && mark->as_bool();
}

model::BlockList index_paragraphs(const std::vector<extras::IndexEntry>& entries) {
    model::BlockList blocks;
    blocks.push_back(
        model::new_paragraph("h2", texts::current_texts<texts::Catalogue>().textcmd_index_title));
    for (const extras::IndexEntry& entry : entries) {
        std::string line = entry.term;
        for (const std::string& page : entry.pages) line += ", " + page;
        blocks.push_back(model::new_paragraph("body", line));
    }
    return blocks;
}

}  // namespace

void on_generate_index(Editor& editor, const quirel::GenerateIndex&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::optional<StepLayout> laid_out = clone_current_layout(editor);
    if (!laid_out || !laid_out->composition) return;
    const ComposedStories& composed = *laid_out->composition;
    if (extras::collect_index_entries(composed, current_step_document(editor)->layout).empty()) {
        show_refusal(std::string(texts::current_texts<texts::Catalogue>().textcmd_no_index_entries),
                     cx.app());
        return;
    }
    DocumentTab& tab = *editor.current();
    if (tab.caret) {
        tab.caret.reset();
        cx.notify();
    }
    const std::size_t current_page = tab.current_page;
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::textcmd_undo_index,
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            model::Document& document = state.layout;
            model::BlockList blocks = index_paragraphs(extras::collect_index_entries(composed, document));
            for (std::size_t i = 0; i < document.stories.size(); ++i) {
                if (!is_index_story(*document.stories[i])) continue;
                model::Story& story = document.stories.make_mut(i).make_mut();
                story.blocks = std::move(blocks);
                if (!story.frames.empty()) selection = std::vector<model::Id>{story.frames.front()};
                return EditResult{};
            }
            if (document.pages.empty()) return EditResult{};
            const std::size_t page = extras::clamped_page(document, current_page);
            const std::optional<model::Id> frame = model::new_story_frame(
                document, model::PageTarget{page}, extras::contents_frame_box(document, page),
                std::move(blocks), extras::contents_layer(document));
            if (!frame) return EditResult{};
            const model::Item* item = find_document_item(document, *frame);
            model::find_story_mut(document, model::as_text_frame(*item)->story)
                ->extra.insert(index_mark, true);
            selection = std::vector<model::Id>{*frame};
            return EditResult{};
        });
}

}  // namespace quirel_app::editor
