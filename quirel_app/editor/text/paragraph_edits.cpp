#include "quirel_app/editor/text/paragraph_edits.hpp"

#include <algorithm>

#include "layout/model/style_resolve.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/model/text_format.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Para;
using layout::model::Run;
using layout::model::Story;
using text::TextTarget;

}  // namespace

bool edit_selected_paragraphs(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                              const std::function<void(Para&)>& change) {
    if (!editor.current()) return false;
    const std::vector<TextTarget> targets = text::current_text_selection(editor);
    if (targets.empty()) return false;
    return object_edit(editor, window, cx, std::move(label), [&](doc_format::DocumentState& state) {
        for (const TextTarget& target : targets)
            text::change_target_blocks(state.layout, target, [&](layout::model::BlockList& blocks) {
                const auto [first, end] = text::covered_blocks(blocks, target);
                for (std::size_t i = first; i < end; ++i)
                    if (Para* para = std::get_if<Para>(&blocks.make_mut(i))) change(*para);
            });
        return EditResult{};
    });
}

void set_bullet_list(Editor& editor, bool on, gui::Window& window, EditorContext& cx) {
    const std::optional<layout::model::List> list =
        on ? std::optional(layout::model::List{layout::model::Bullet{U'\u2022'}, 0, 14.0}) : std::nullopt;
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_list,
                             [&](Para& para) { para.list = list; });
}

void set_hyphenation(Editor& editor, bool on, gui::Window& window, EditorContext& cx) {
    const layout::model::Hyphenation hyphenation{.enabled = on,
                                                 .min_word = 5,
                                                 .min_before = 2,
                                                 .min_after = 2,
                                                 .max_consecutive = 3,
                                                 .capitalized = true,
                                                 .penalty = 50.0f};
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_paragraph,
                             [&](Para& para) { para.props->hyphenation = hyphenation; });
}

void set_drop_cap(Editor& editor, std::uint8_t lines, std::uint8_t chars, gui::Window& window,
                  EditorContext& cx) {
    const layout::model::ThreeState<layout::model::DropCap> drop_cap =
        lines == 0 ? layout::model::set_to_none<layout::model::DropCap>()
                   : layout::model::ThreeState<layout::model::DropCap>(layout::model::DropCap{lines, chars});
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_paragraph,
                             [&](Para& para) { para.props->drop_cap = drop_cap; });
}

void set_grid_alignment(Editor& editor, bool on, gui::Window& window, EditorContext& cx) {
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_paragraph,
                             [&](Para& para) { para.props->grid = on; });
}

void set_keep_with_next(Editor& editor, bool on, gui::Window& window, EditorContext& cx) {
    const layout::model::Keep keep{
        .with_next = static_cast<std::uint8_t>(on ? 2 : 0), .together = false, .widows = 1, .orphans = 1};
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_paragraph,
                             [&](Para& para) { para.props->keep = keep; });
}

void align_paragraphs(Editor& editor, std::uint8_t kind, gui::Window& window, EditorContext& cx) {
    text::set_alignment(editor, kind, window, cx);
}

void open_tab_stops(Editor& editor, gui::Window& window, EditorContext& cx) {
    editor.services->open_tabs_sheet_window(editor, window, cx);
}

void set_paragraph_length(Editor& editor, ParagraphLength which, double value, gui::Window& window,
                          EditorContext& cx) {
    const float length = static_cast<float>(std::clamp(value, -2000.0, 2000.0));
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_paragraph, [&](Para& para) {
        layout::model::ParaProps& props = *para.props;
        switch (which) {
            case ParagraphLength::IndentLeft:
                props.indent_left = length;
                break;
            case ParagraphLength::IndentRight:
                props.indent_right = length;
                break;
            case ParagraphLength::IndentFirst:
                props.indent_first = length;
                break;
            case ParagraphLength::SpaceBefore:
                props.space_before = length;
                break;
            case ParagraphLength::SpaceAfter:
                props.space_after = length;
                break;
        }
    });
}

void set_leading(Editor& editor, double value, gui::Window& window, EditorContext& cx) {
    const auto leading = layout::model::Leading::fixed(static_cast<float>(std::clamp(value, 1.0, 2000.0)));
    edit_selected_paragraphs(editor, window, cx, &texts::UndoTexts::undo_spacing,
                             [&](Para& para) { para.props->leading = leading; });
}

bool edit_selected_runs(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                        const std::function<void(const layout::model::Styles&, const Para&, Run&)>& change,
                        BareCaret bare_caret) {
    if (!editor.current()) return false;
    const std::vector<TextTarget> targets = text::current_text_selection(editor);
    if (targets.empty()) return false;
    return object_edit(editor, window, cx, std::move(label), [&](doc_format::DocumentState& state) {
        const layout::model::Styles styles = state.layout.styles;
        for (const TextTarget& target : targets) {
            const bool bare = target.range && target.range->first == target.range->second;
            if (bare && bare_caret == BareCaret::Skip) continue;
            text::change_target_blocks(state.layout, target, [&](layout::model::BlockList& blocks) {
                const auto [first, end] = text::covered_blocks(blocks, target);
                for (std::size_t i = first; i < end; ++i) {
                    Para* para = std::get_if<Para>(&blocks.make_mut(i));
                    if (!para) continue;
                    const std::size_t length = layout::model::paragraph_text_length(*para);
                    if (length == 0) {
                        // The run that text typed here later takes its settings from; one, however often.
                        if (para->runs.empty()) para->runs.emplace_back();
                        for (Run& run : para->runs) change(styles, *para, run);
                        continue;
                    }
                    std::size_t from = 0;
                    std::size_t to = length;
                    if (target.range && !bare) {
                        if (i == target.range->first.paragraph)
                            from = std::min(target.range->first.offset, length);
                        if (i == target.range->second.paragraph)
                            to = std::min(target.range->second.offset, length);
                    }
                    if (from >= to) continue;
                    const std::size_t first_run = layout::model::split_run_at(*para, from);
                    const std::size_t last_run = layout::model::split_run_at(*para, to);
                    for (std::size_t r = first_run; r < last_run; ++r) change(styles, *para, para->runs[r]);
                    layout::model::normalize_runs(*para);
                }
            });
        }
        return EditResult{};
    });
}

void set_tracking(Editor& editor, float tracking, gui::Window& window, EditorContext& cx) {
    edit_selected_runs(
        editor, window, cx, &texts::UndoTexts::undo_spacing,
        [&](const layout::model::Styles&, const Para&, Run& run) { run.props->tracking = tracking; });
}

void set_language(Editor& editor, const std::string& tag, gui::Window& window, EditorContext& cx) {
    edit_selected_runs(editor, window, cx, &texts::UndoTexts::undo_language,
                       [&](const layout::model::Styles&, const Para&, Run& run) {
                           run.props->language = layout::model::ThreeState<std::string>(tag);
                       });
}

void set_font_family(Editor& editor, const std::string& family, gui::Window& window, EditorContext& cx) {
    edit_selected_runs(editor, window, cx, &texts::UndoTexts::undo_font,
                       [&](const layout::model::Styles& styles, const Para& para, Run& run) {
                           const layout::model::TextFormat base =
                               layout::model::resolve_style(styles, para).format.character;
                           const layout::model::TextFormat shown = layout::model::resolve_char_format(
                               styles.sheet.character_styles, base, run.style, *run.props);
                           run.props->font = layout::model::FontRequest{.family = family,
                                                                        .weight = shown.font.weight,
                                                                        .italic = shown.font.italic,
                                                                        .width = shown.font.width};
                       });
}

}  // namespace quirel_app::editor
