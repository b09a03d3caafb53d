#include "quirel_app/editor/workspace/layer_edits.hpp"

#include <algorithm>
#include <functional>
#include <limits>

#include "base/utf8.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::workspace {

namespace model = layout::model;

namespace {

// One "Layer" step changing the layer with the id in a copy of the current state.
void edit_layer(Editor& editor, std::string_view id_text, gui::Window& window, EditorContext& cx,
                const std::function<void(model::Layer&)>& change) {
    const std::optional<model::Id> id = parse_layer_id(id_text);
    if (!id) return;
    object_edit(editor, window, cx, &texts::UndoTexts::workspace_undo_layer,
                [&](doc_format::DocumentState& state) -> EditResult {
                    auto& layers = state.layout.layers;
                    const auto layer = std::ranges::find(layers, *id, &model::Layer::id);
                    if (layer != layers.end()) change(*layer);
                    return {};
                });
}

}  // namespace

std::optional<model::Id> parse_layer_id(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    model::Id value = 0;
    constexpr model::Id kMax = std::numeric_limits<model::Id>::max();
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<model::Id>(c - '0');
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) base::utf8::next(text, end);
    return std::string(text.substr(0, end));
}

void choose_active_layer(Editor& editor, std::string_view id, EditorContext& cx) {
    editor.active_layer = parse_layer_id(id);
    cx.notify();
}

void toggle_layer_visible(Editor& editor, std::string_view id, gui::Window& window, EditorContext& cx) {
    edit_layer(editor, id, window, cx, [](model::Layer& layer) { layer.visible = !layer.visible; });
}

void toggle_layer_locked(Editor& editor, std::string_view id, gui::Window& window, EditorContext& cx) {
    edit_layer(editor, id, window, cx, [](model::Layer& layer) { layer.locked = !layer.locked; });
}

void rename_layer(Editor& editor, std::string_view id, std::string_view name, gui::Window& window,
                  EditorContext& cx) {
    edit_layer(editor, id, window, cx,
               [&](model::Layer& layer) { layer.name = first_characters(name, kLayerNameLength); });
}

void move_layer(Editor& editor, std::size_t from, std::size_t to, std::size_t shown, gui::Window& window,
                EditorContext& cx) {
    // Display index i is document index n - 1 - i, or 0 past the end.
    const auto document_index = [shown](std::size_t display) {
        return display < shown ? shown - 1 - display : std::size_t{0};
    };
    const std::size_t source = document_index(from), target = document_index(to);
    object_edit(editor, window, cx, &texts::UndoTexts::workspace_undo_layer,
                [&](doc_format::DocumentState& state) -> EditResult {
                    auto& layers = state.layout.layers;
                    if (source >= layers.size() || source == target) return {};
                    model::Layer layer = std::move(layers[source]);
                    layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(source));
                    const auto at = target < layers.size()
                                        ? layers.begin() + static_cast<std::ptrdiff_t>(target)
                                        : layers.end();
                    layers.insert(at, std::move(layer));
                    return {};
                });
}

}  // namespace quirel_app::editor::workspace
