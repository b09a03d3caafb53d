#include "quirel_app/editor/design/frame_controls.hpp"

#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/object_edits.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::design {

namespace {

using FrameBody = void (*)(Editor&, gui::Window&, EditorContext&, Id, double);

NumChange length_row(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item, FrameBody body) {
    const double factor = points_per_unit(unit);
    return editor_number(std::move(editor), [factor, item, body](Editor& e, double value, gui::Window& window,
                                                                 EditorContext& cx) {
        body(e, window, cx, item, value * factor);
    });
}

}  // namespace

NumChange frame_gutter_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item) {
    return length_row(std::move(editor), unit, item, &set_frame_gutter);
}

NumChange frame_inset_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item) {
    return length_row(std::move(editor), unit, item, &set_frame_inset);
}

NumChange wrap_gap_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item) {
    return length_row(std::move(editor), unit, item, &set_wrap_distance);
}

Toggle frame_flag_toggled(gui::WeakEntity<Editor> editor, FrameFlag flag, Id item) {
    return editor_toggle(
        std::move(editor), [flag, item](Editor& e, bool, gui::Window& window, EditorContext& cx) {
            const Id ids[] = {item};
            edit_selected_objects(e, window, cx, &texts::UndoTexts::undo_frame, ids,
                                  items::text_frame_change([flag](layout::model::TextFrame& frame) {
                                      bool& stored =
                                          flag == FrameFlag::AutoHeight ? frame.auto_height : frame.balance;
                                      stored = !stored;
                                  }));
        });
}

void apply_to_shown_item(const gui::WeakEntity<Editor>& editor, Id item, const PathChange& change,
                         gui::Window& window, gui::App& app) {
    (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
        const Id ids[] = {item};
        edit_selected_objects(e, w, cx, &texts::UndoTexts::undo_frame, ids, items::path_text_change(change));
    });
}

NumChange path_start_changed(gui::WeakEntity<Editor> editor, Id item) {
    return [editor = std::move(editor), item](double value, gui::Window& window, gui::App& app) {
        apply_to_shown_item(
            editor, item, [start = value / 100.0](layout::model::PathText& path) { path.start = start; },
            window, app);
    };
}

NumChange path_lift_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item) {
    return [editor = std::move(editor), item, factor = points_per_unit(unit)](
               double value, gui::Window& window, gui::App& app) {
        apply_to_shown_item(
            editor, item, [lift = value * factor](layout::model::PathText& path) { path.shift = lift; },
            window, app);
    };
}

Select path_flip_clicked(gui::WeakEntity<Editor> editor, Id item) {
    return [editor = std::move(editor), item](gui::Window& window, gui::App& app) {
        apply_to_shown_item(
            editor, item, [](layout::model::PathText& path) { path.flip = !path.flip; }, window, app);
    };
}

NumChangeOnce path_start_changed_once(gui::WeakEntity<Editor> editor, Id item) {
    return [row = path_start_changed(std::move(editor), item)](double value, gui::Window& window,
                                                               gui::App& app) { row(value, window, app); };
}

NumChangeOnce path_lift_changed_once(gui::WeakEntity<Editor> editor, doc_format::Units unit, Id item) {
    return [row = path_lift_changed(std::move(editor), unit, item)](
               double value, gui::Window& window, gui::App& app) { row(value, window, app); };
}

SelectOnce path_flip_clicked_once(gui::WeakEntity<Editor> editor, Id item) {
    return [row = path_flip_clicked(std::move(editor), item)](gui::Window& window, gui::App& app) {
        row(window, app);
    };
}

}  // namespace quirel_app::editor::design
