#include "quirel_app/editor/extras/contents.hpp"

#include <algorithm>
#include <optional>

#include "layout/compose/heading_text.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/scene/export_job_context.hpp"
#include "layout/scene/table_of_contents.hpp"
#include "quirel_app/editor/commit.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::extras {
using layout::model::Document;
using layout::model::Id;

std::size_t clamped_page(const Document& document, std::size_t page) {
    return document.pages.empty() ? 0 : std::min(page, document.pages.size() - 1);
}

Id contents_layer(const Document& document) {
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it)
        if (it->visible && !it->locked) return it->id;
    return document.layers.empty() ? 0 : document.layers.front().id;
}

layout::model::Rect contents_frame_box(const Document& document, std::size_t page) {
    const layout::model::Margins& m = document.setup.margins;
    const bool mirrored = document.setup.facing && page % 2 == 1;
    const double left = mirrored ? m.outside : m.inside;
    const double right = mirrored ? m.inside : m.outside;
    const layout::model::PageSize size = layout::model::page_size(document, page);
    return {left, m.top, std::max(size.width - right, left), std::max(size.height - m.bottom, m.top)};
}

namespace {

// A style's contents level as the sheet shows it: 0 for none.
std::uint8_t current_level(const Document& document, const std::string& style) {
    layout::model::Para probe;
    probe.style = style;
    const layout::model::ResolvedParagraph resolved = layout::model::resolve_style(document.styles, probe);
    return resolved.has_toc_level ? resolved.toc_level : std::uint8_t{0};
}

}  // namespace

void apply_toc_sheet(Editor& editor, const std::string& title, const std::vector<ContentsLevel>& levels,
                     gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || !tab->text_context.layout) return;
    // Headings take their page labels from the document as it stands.
    const std::vector<layout::compose::ComposedStory> composed = layout::scene::export_job_context(
        *tab->text_context.layout, tab->text_context.name, tab->history().current_state().layout);
    const std::size_t current_page = tab->current_page;
    bool placed = false;
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_pages_contents,
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) -> EditResult {
            Document& document = state.layout;
            // Only the levels the user changed are stored: a row left at 0 would otherwise give its style
            // a level of 0, which puts every paragraph of the style among the PDF's bookmarks.
            for (const ContentsLevel& row : levels) {
                const std::uint8_t level = std::min<std::uint8_t>(row.level, 3);
                if (level != current_level(document, row.style))
                    layout::model::mark_named_entry(document, row.style, level);
            }
            const std::optional<Id> existing = layout::compose::find_toc_story(document.stories.to_vector());
            const layout::model::Story* story =
                existing ? layout::model::find_story(document, *existing) : nullptr;
            const layout::model::Item* first_frame = story && !story->frames.empty()
                                                         ? find_document_item(document, story->frames.front())
                                                         : nullptr;
            double width = 0;
            if (first_frame) {
                width = first_frame->bounds.x1 - first_frame->bounds.x0;
            } else if (!document.pages.empty()) {
                const std::size_t page = clamped_page(document, current_page);
                width = std::max(0.0, layout::model::page_size(document, page).width -
                                          document.setup.margins.inside - document.setup.margins.outside);
            }
            std::vector<layout::model::Para> paragraphs =
                layout::scene::build_toc_paragraphs(document, composed, {title, width, 3});
            const bool titled = !layout::compose::trim_white_space(title).empty();
            if (paragraphs.size() <= (titled ? 1u : 0u)) return {};
            if (story) {
                layout::model::Story* target = layout::model::find_story_mut(document, *existing);
                target->blocks.assign(std::make_move_iterator(paragraphs.begin()),
                                      std::make_move_iterator(paragraphs.end()));
                selection = std::vector<Id>{target->frames.front()};
                placed = true;
            } else if (!document.pages.empty()) {
                const std::size_t page = clamped_page(document, current_page);
                layout::model::BlockList blocks(std::make_move_iterator(paragraphs.begin()),
                                                std::make_move_iterator(paragraphs.end()));
                const std::optional<Id> frame = layout::model::new_story_frame(
                    document, layout::model::PageTarget{page}, contents_frame_box(document, page),
                    std::move(blocks), contents_layer(document));
                if (frame) selection = std::vector<Id>{*frame};
                placed = frame.has_value();
            }
            return {};
        });
    if (!placed)
        ui::show_toast({std::string(texts::current_texts<texts::Catalogue>().pages_contents_no_headings)},
                       cx.app());
}

}  // namespace quirel_app::editor::extras
