#include "quirel_app/editor/design/swatch_controls.hpp"

#include "color_management/swatch_colors.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/design/swatch_refs.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/object_edits.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::design {

namespace model = layout::model;

namespace {

constexpr std::uint8_t kNewColour = 0;
constexpr std::uint8_t kEditColour = 1;

std::size_t swatch_count(const model::SwatchBook& book) {
    std::size_t count = book.swatches.size();
    for (const model::SwatchGroup& group : book.groups) count += group.swatches.size();
    return count;
}

}  // namespace

Click on_colour_chip(gui::WeakEntity<Editor> editor, Ids ids, PaintTarget target, std::uint64_t swatch) {
    return editor_click(std::move(editor),
                        [ids = std::move(ids), target, swatch](Editor& e, const gui::ClickEvent&,
                                                               gui::Window& window, EditorContext& cx) {
                            edit_selected_objects(e, window, cx, &texts::UndoTexts::undo_colour, ids,
                                                  items::part_swatch_change(target, swatch));
                            mark_learned(e, learn_colour, cx.app());
                        });
}

Click on_no_colour_chip(gui::WeakEntity<Editor> editor, Ids ids, PaintTarget target) {
    return editor_click(std::move(editor),
                        [ids = std::move(ids), target](Editor& e, const gui::ClickEvent&, gui::Window& window,
                                                       EditorContext& cx) {
                            edit_selected_objects(e, window, cx, &texts::UndoTexts::undo_colour, ids,
                                                  items::part_no_colour_change(target));
                        });
}

ColourChosen custom_colour_chosen(gui::WeakEntity<Editor> editor, Ids ids, PaintTarget target) {
    return [editor = std::move(editor), ids = std::move(ids), target](
               std::uint8_t red, std::uint8_t green, std::uint8_t blue, gui::Window& window, gui::App& app) {
        (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
            apply_chosen_colour(e, w, cx, ids, red, green, blue, target);
        });
    };
}

Click on_swatch_row(gui::WeakEntity<Editor> editor, std::uint64_t swatch) {
    return editor_click(std::move(editor), [swatch](Editor& e, const gui::ClickEvent& event,
                                                    gui::Window& window, EditorContext& cx) {
        if (event.from_keyboard || event.click_count < 2) return;
        e.services->open_new_colour_window(e, kEditColour, swatch, window, cx);
    });
}

Click on_swatch_new(gui::WeakEntity<Editor> editor) {
    return editor_click(std::move(editor),
                        [](Editor& e, const gui::ClickEvent&, gui::Window& window, EditorContext& cx) {
                            e.services->open_new_colour_window(e, kNewColour, std::nullopt, window, cx);
                        });
}

bool delete_swatch(model::Document& document, std::uint64_t swatch) {
    model::SwatchBook& book = document.swatches;
    const model::Swatch* found = model::find_swatch_by_id(book, swatch);
    if (!found || found->locked) return false;
    // The colour the references showed: that of the first swatch with the id.
    const model::Color colour = found->color;
    const auto named = [swatch](const model::Swatch& s) { return s.id == swatch; };
    std::erase_if(book.swatches, named);
    for (model::SwatchGroup& group : book.groups) std::erase_if(group.swatches, named);
    inline_swatch(document, swatch, colour);
    return true;
}

std::size_t delete_unused_swatches(model::Document& document) {
    std::unordered_set<std::uint64_t> in_use = swatches_in_use(document);
    model::SwatchBook& book = document.swatches;
    const std::size_t before = swatch_count(book);
    color_management::retain_swatches(book.swatches, in_use);
    for (model::SwatchGroup& group : book.groups) color_management::retain_swatches(group.swatches, in_use);
    return before - swatch_count(book);
}

Click on_swatch_delete(gui::WeakEntity<Editor> editor, std::uint64_t swatch) {
    return editor_click(std::move(editor), [swatch](Editor& e, const gui::ClickEvent&, gui::Window& window,
                                                    EditorContext& cx) {
        if (!e.current()) return;
        object_edit(e, window, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& state) {
            delete_swatch(state.layout, swatch);
            return EditResult{};
        });
    });
}

Click on_delete_unused_swatches(gui::WeakEntity<Editor> editor) {
    return editor_click(std::move(editor), [](Editor& e, const gui::ClickEvent&, gui::Window& window,
                                              EditorContext& cx) {
        std::size_t removed = 0;
        if (e.current())
            object_edit(e, window, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& state) {
                removed = delete_unused_swatches(state.layout);
                return EditResult{};
            });
        const auto& text = texts::current_texts<texts::Catalogue>();
        ui::show_toast(
            {texts::fill_placeholders(text.design_swatches_removed, {{"n", std::to_string(removed)}}),
             std::nullopt, false},
            cx.app());
    });
}

}  // namespace quirel_app::editor::design
