#include "quirel_app/editor/listeners/chip_drags.hpp"

#include <utility>

#include "gui/view.hpp"
#include "texts/areas/listeners.hpp"

namespace quirel_app::editor {

namespace listeners {

namespace {

template <typename Drag>
DragView<Drag> chip_drag(std::function<shell::SharedText(const Drag&)> label) {
    // The view runs every frame of the drag; the chip stays one entity.
    auto chip = std::make_shared<gui::Entity<chrome::DragChip>>();
    return [chip, label = std::move(label)](const Drag& drag, gui::Window&, gui::App& app) {
        if (!*chip)
            *chip = app.new_entity<chrome::DragChip>(
                [&](gui::Context<chrome::DragChip>&) { return chrome::DragChip{label(drag)}; });
        return gui::AnyView(*chip).into_element();
    };
}

}  // namespace

DragView<PageChipDrag> page_chip_drag() {
    return chip_drag<PageChipDrag>([](const PageChipDrag&) {
        return shell::SharedText(texts::current_texts<texts::ListenersTexts>().listeners_move_page);
    });
}

DragView<TemplateChipDrag> template_chip_drag() {
    return chip_drag<TemplateChipDrag>([](const TemplateChipDrag& drag) { return drag.name; });
}

gui::Div::Handler<PageChipDrag> page_chip_drop_listener(gui::WeakEntity<Editor> editor, std::uint64_t target,
                                                        PageDropHandler handler) {
    return editor_element_listener<PageChipDrag>(
        std::move(editor),
        [target, handler = std::move(handler)](Editor& e, const PageChipDrag& drag, gui::Window& w,
                                               EditorContext& cx) { handler(e, drag.page, target, w, cx); });
}

gui::Div::Handler<TemplateChipDrag> template_chip_drop_listener(gui::WeakEntity<Editor> editor,
                                                                std::uint64_t target,
                                                                TemplateDropHandler handler) {
    return editor_element_listener<TemplateChipDrag>(
        std::move(editor),
        [target, handler = std::move(handler)](Editor& e, const TemplateChipDrag& drag, gui::Window& w,
                                               EditorContext& cx) { handler(e, drag.id, target, w, cx); });
}

}  // namespace listeners

}  // namespace quirel_app::editor
