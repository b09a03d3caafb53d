#include <algorithm>
#include <functional>
#include <vector>

#include "layout/compose/story_text_model.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;
using text::TextPos;

// Writes one character setting over a run, given the format the run shows now.
using WriteSetting = std::function<void(model::CharProps&, const model::TextFormat& effective)>;

// Sets the setting over the text the command means: a collapsed caret's paragraph (in a story or a
// table cell), the caret's range, or the whole stories of the selected frames, whose table cells keep
// their format.
void toggle_over_selection(Editor& editor, doc::UndoText label, const WriteSetting& write,
                           gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<text::TextTarget> targets = text::current_text_selection(editor);
    if (targets.empty()) return;
    object_edit(editor, window, cx, label, [&](doc_format::DocumentState& state) {
        const model::Styles styles = state.layout.styles;
        for (const text::TextTarget& target : targets) {
            text::change_target_blocks(state.layout, target, [&](model::BlockList& blocks) {
                if (blocks.empty()) return;
                const auto [start, end] = text::target_span(blocks, target);
                for (std::size_t i = start.paragraph; i <= end.paragraph && i < blocks.size(); ++i) {
                    auto* para = std::get_if<model::Para>(&blocks.make_mut(i));
                    if (!para) continue;
                    const model::TextFormat base = model::resolve_style(styles, *para).format.character;
                    const std::size_t length = model::paragraph_text_length(*para);
                    if (length == 0) {
                        model::Run run;
                        write(*run.props, base);
                        para->runs.push_back(std::move(run));
                        continue;
                    }
                    const std::size_t s = i == start.paragraph ? std::min(start.offset, length) : 0;
                    const std::size_t e = i == end.paragraph && end.offset < length ? end.offset : length;
                    if (s >= e) continue;
                    const std::size_t first = model::split_run_at(*para, s);
                    const std::size_t last = model::split_run_at(*para, e);
                    for (std::size_t r = first; r < last; ++r) {
                        model::Run& run = para->runs[r];
                        write(*run.props, model::resolve_char_format(styles.sheet.character_styles, base,
                                                                     run.style, *run.props));
                    }
                    model::normalize_runs(*para);
                }
            });
        }
        return EditResult{};
    });
}

}  // namespace

void on_bold(Editor& editor, const quirel::Bold&, gui::Window& window, EditorContext& cx) {
    const auto attrs = text::text_attrs_at_caret(editor);
    const std::uint16_t weight = attrs && attrs->bold ? 400 : 700;
    toggle_over_selection(
        editor, &texts::UndoTexts::textcmd_undo_bold,
        [&](model::CharProps& props, const model::TextFormat& f) {
            props.font = model::FontRequest{f.font.family, weight, f.font.italic, f.font.width};
        },
        window, cx);
}

void on_italic(Editor& editor, const quirel::Italic&, gui::Window& window, EditorContext& cx) {
    const auto attrs = text::text_attrs_at_caret(editor);
    const bool italic = !(attrs && attrs->italic);
    toggle_over_selection(
        editor, &texts::UndoTexts::textcmd_undo_italic,
        [&](model::CharProps& props, const model::TextFormat& f) {
            props.font = model::FontRequest{f.font.family, f.font.weight, italic, f.font.width};
        },
        window, cx);
}

void on_underline(Editor& editor, const quirel::Underline&, gui::Window& window, EditorContext& cx) {
    const auto attrs = text::text_attrs_at_caret(editor);
    const bool underline = !(attrs && attrs->underline);
    toggle_over_selection(
        editor, &texts::UndoTexts::textcmd_undo_underline,
        [&](model::CharProps& props, const model::TextFormat&) { props.underline = underline; }, window, cx);
}

}  // namespace quirel_app::editor
