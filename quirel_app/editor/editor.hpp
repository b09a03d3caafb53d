#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/try.hpp"
#include "canvas/pool/render_pool.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "doc_format/document_state.hpp"
#include "gui/app.hpp"
#include "gui/error.hpp"
#include "gui/focus.hpp"
#include "gui/input_handler.hpp"
#include "gui/subscription.hpp"
#include "gui/task.hpp"
#include "gui/window.hpp"
#include "layout/model/item.hpp"
#include "layout/model/item_copy.hpp"
#include "quirel_app/editor/canvas_gesture.hpp"
#include "quirel_app/editor/continuation.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/marks_cache.hpp"
#include "quirel_app/editor/spelling_cache.hpp"
#include "quirel_app/editor/story_offsets.hpp"
#include "quirel_app/editor/tool.hpp"
#include "shell/preferences.hpp"
#include "ui/components/tour.hpp"

namespace shell::home::view {
struct StartScreen;
}
namespace shell::learn {
struct LearnPanel;
}

namespace quirel_app::editor {

struct PenPoint {
    geometry::Point at;
    geometry::Point handle;  // (0, 0) for a corner
};

// The pen tool's path in progress.
struct PenPath {
    std::vector<PenPoint> points;
    layout::scene::PagePlacement placement;  // the page under the first click
};

// A state shown on the canvas instead of the current step during drags and previews.
struct Preview {
    doc_format::DocumentState state;
    StepLayout layout;
};

// Where a gesture shows its marker: a kind (0 or 1) and a document point.
struct GestureMarker {
    std::uint8_t kind = 0;
    geometry::Point at;
};

struct GestureAnchor {
    std::uint32_t value = 0;
    std::pair<float, float> point{0.0f, 0.0f};
};

// A byte range of the caret's paragraph.
struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The state of an editor window: its documents as tabs, the tool, and the transient interaction state
// that the canvas, the workspace, the inspector, the sheets and the handlers share.
struct Editor {
    // Documents
    std::vector<DocumentTab> tabs;
    std::optional<std::size_t> current_tab;
    std::uint32_t next_session_id = 1;
    std::vector<std::filesystem::path> recent_files;
    // Alive while a walk through the unsaved documents (closing the window, quitting) waits for answers.
    std::weak_ptr<void> unsaved_walk;

    // Transient document state
    std::optional<Preview> transient;
    std::optional<CanvasGesture> gesture;
    std::optional<GestureMarker> gesture_marker;
    GestureAnchor gesture_anchor;
    bool snap_active = true;
    std::optional<layout::model::Id> pending_thread;
    std::optional<ByteRange> marked_range;
    text::StoryOffsets story_offsets;  // the caret story's offsets, kept between keystrokes

    // Editing context
    std::optional<layout::model::Id> active_layer;
    layout::model::CopiedItems copied;  // the object clipboard, shared by the tabs
    Tool tool;
    bool tool_chosen = false;
    std::optional<PenPath> pen_path;
    std::uint16_t polygon_sides = 6;
    bool polygon_star = false;
    bool ellipse_frame = false;
    ShapeTool last_shape = ShapeTool::Rectangle;  // the shape tool's sub-kind last chosen
    std::optional<geometry::Point> last_pointer;  // over the canvas, in document points
    std::optional<gui::Point> context_click;      // window point of the last secondary press there
    bool pointer_over_canvas = false;             // at the last pointer move
    doc_format::Units units = doc_format::Units::Millimetres;

    // Spelling
    std::uint64_t spelling_generation = 0;
    bool check_spelling = true;                         // marks while typing, and the context menu's words
    std::shared_ptr<spelling::SpellingCache> spelling;  // the shell's checker, taken on first use
    std::optional<spelling::MarksCache> spelling_marks;

    // View state
    gui::WindowId window = 0;
    gui::Entity<canvas::view::TileCanvas> canvas;
    gui::Entity<ui::components::tour::Tour> tour;  // the window's coach marks
    gui::Entity<shell::home::view::StartScreen> start_screen;  // shown while no tab is current
    gui::Entity<shell::learn::LearnPanel> learn_panel;         // the help panel's content
    gui::FocusHandle root_focus;
    gui::FocusHandle canvas_focus;
    gui::FocusHandle start_screen_focus;
    std::uint64_t canvas_generation = 1;
    std::shared_ptr<layout::scene::RasterCache> raster_cache = std::make_shared<layout::scene::RasterCache>();
    double zoom = 1.0;
    bool caret_shown = true;
    bool reveal_caret = false;  // the next draw scrolls the caret into view
    bool preview_mode = false;
    bool panels_shown = true;
    std::uint8_t inspector_tab = 0;
    bool help_shown = false;
    bool space_panning = false;
    bool focus_canvas_pending = false;  // the next render moves the keyboard focus to the canvas
    std::vector<gui::Task<void>> tasks;
    std::vector<gui::Subscription> subscriptions;

    std::shared_ptr<const EditorServices> services;
    std::shared_ptr<const std::vector<std::string>> font_families;  // built on first use, then shared

    DocumentTab* current() {
        return current_tab && *current_tab < tabs.size() ? &tabs[*current_tab] : nullptr;
    }
    const DocumentTab* current() const {
        return current_tab && *current_tab < tabs.size() ? &tabs[*current_tab] : nullptr;
    }

    // The window's root element, built afresh every frame; defined with the editor window's root.
    gui::AnyElement render(gui::Window& window, EditorContext& cx);
};

// The App global naming the editor of the editor window.
struct ActiveEditor {
    gui::WeakEntity<Editor> editor;
};

struct EditorOptions {
    std::vector<std::filesystem::path> recent_files;
    shell::Preferences settings;
    std::shared_ptr<const EditorServices> services;
    canvas::pool::TilePool* pool = canvas::pool::render_pool();
};

// The editor of a new editor window, with its canvas; it becomes the active editor.
gui::Entity<Editor> new_editor(gui::App& app, gui::WindowId window, EditorOptions options);

// Runs `f(editor, window, cx)` on the editor; "entity released" when it is gone, and `f` does not run.
template <typename F>
std::expected<void, gui::Error> update_editor(const gui::WeakEntity<Editor>& handle, gui::Window& window,
                                              gui::App& app, F&& f) {
    BASE_TRY_INTO(editor, handle.upgrade());
    editor->update(app, [&](Editor& e, EditorContext& cx) { f(e, window, cx); });
    return {};
}

// Runs `f(canvas, cx, now)` on the canvas with the current monotonic time, or none while motion is
// reduced, so that view moves happen at once.
template <typename F>
void update_canvas(Editor& editor, gui::App& app, F&& f) {
    if (!editor.canvas) return;
    const std::optional<gui::Instant> now =
        app.reduce_motion ? std::nullopt : std::optional<gui::Instant>(app.now());
    editor.canvas.update(app, [&](canvas::view::TileCanvas& canvas,
                                  gui::Context<canvas::view::TileCanvas>& cx) { f(canvas, cx, now); });
}

// The editor of the editor window, when there is one and it is alive.
std::optional<gui::Entity<Editor>> active_editor(gui::App& app);

// The document in view: the transient state, else the current step; none without a current tab.
const doc_format::DocumentState* view_document(const Editor& editor);
// The current step's document, ignoring the transient state.
const doc_format::DocumentState* current_step_document(const Editor& editor);
std::vector<layout::model::Id> selection_ids(const Editor& editor);
// An item of the pages (through groups) or of the templates' sides, searched in document order.
const layout::model::Item* find_document_item(const layout::model::Document& document, layout::model::Id id);
// Copies of the selected items in selection order, from the document in view; ids not found skipped.
std::vector<layout::model::Item> selected_objects(const Editor& editor);
// The layout of the document in view.
std::optional<StepLayout> clone_current_layout(Editor& editor);

// Hands the canvas a new snapshot of the document in view, through the canvas's service.
void canvas_refresh(Editor& editor, gui::Window& window, EditorContext& cx);

void set_selection(Editor& editor, std::vector<layout::model::Id> ids, EditorContext& cx);

// After every change of the current step: drops the transient state, clamps the current page and
// re-validates the caret and the selected cell against the current step.
void invalidate_step_cache(Editor& editor);

// After an edit: the current layout, when it was left unfinished past the pages in view, is finished in
// short slices between events; the canvas is refreshed once it is done.
void finish_layout_in_slices(Editor& editor, gui::Window& window, EditorContext& cx);
// One slice of that: true while the tab of this serial is shown and pages of it are left.
bool compose_slice(Editor& editor, std::uint32_t serial, gui::Window* window, EditorContext& cx);

// The editor's end of text input on the canvas: typing and compositions at the caret.
class EditorInputHandler final : public gui::InputHandler {
  public:
    EditorInputHandler(gui::App& app, gui::WindowId window, gui::WeakEntity<Editor> editor)
        : app_(app), window_(window), editor_(std::move(editor)) {}
    void insert_text(std::string_view text) override;
    void set_marked_text(std::string_view text, int cursor) override;
    void unmark_text() override;
    std::optional<gui::Bounds> caret_bounds() const override;

  private:
    template <typename F>
    void update(F&& f);

    // The tab, the state of its document and the caret's story whose offsets were counted last.
    struct OffsetsCounted {
        std::uint32_t tab = 0;
        std::uint64_t changes = 0;
        layout::model::Id story = 0;
        friend bool operator==(const OffsetsCounted&, const OffsetsCounted&) = default;
    };

    gui::App& app_;
    gui::WindowId window_;
    gui::WeakEntity<Editor> editor_;
    mutable OffsetsCounted offsets_counted_;
};

}  // namespace quirel_app::editor
