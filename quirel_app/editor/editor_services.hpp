#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/autosave.hpp"
#include "doc/open_error.hpp"
#include "doc/package_writer.hpp"
#include "doc/recovery_store.hpp"
#include "geometry/rect.hpp"
#include "gui/app.hpp"
#include "gui/view.hpp"
#include "gui_kit/panels.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/editor/continuation.hpp"

namespace quirel_app::editor {

// The close prompt of one tab, handed to the task that waits for its answer.
struct ClosePrompt {
    gui_kit::PromptOptions options;
    gui::WeakEntity<Editor> editor;
    gui::WindowId window = 0;
    std::uint32_t serial = 0;
    EditorContinuation resume;  // the caller's continuation, run after a save or "Don’t Save"
};

// Operations that later parts of the editor build and the core calls. Each slot is filled by the code
// that builds its operation; tests put recorders in. The program starts only with every slot filled.
namespace extras {
struct MergeSheet;
}
namespace sheets {
struct SaveParaStyle;
}
namespace lists {
struct TemplateSheetSeed;
}
}  // namespace quirel_app::editor
namespace platform {
class PrintService;
}
namespace quirel_app::editor {

struct EditorServices {
    using EditorOperation = std::function<void(Editor&, gui::Window&, EditorContext&)>;

    EditorOperation canvas_refresh;
    std::function<void(Editor&, std::size_t page, bool spread, gui::Window&, EditorContext&)> show_page;
    // Page Up and Page Down: to a page at the same zoom.
    std::function<void(Editor&, std::size_t page, gui::Window&, EditorContext&)> turn_to_page;
    EditorOperation restore_canvas_view;
    std::function<std::expected<doc::DocumentSession, doc::OpenErrorKind>(const std::filesystem::path&,
                                                                          gui::App&)>
        open_file_dispatch;
    std::function<std::string(const doc::OpenErrorKind&)> open_error_text;
    std::function<void(ClosePrompt, gui::App&)> close_prompt_task;
    EditorOperation ask_place_files;
    std::function<void(gui::App&)> build_app_menus;

    EditorOperation open_tabs_sheet_window;
    EditorOperation open_table_options_window;
    std::function<void(Editor&, std::uint8_t mode, gui::Window&, EditorContext&)> open_new_document_window;
    EditorOperation open_cell_text_window;
    std::function<void(Editor&, std::optional<geometry::Rect> placement, gui::Window&, EditorContext&)>
        open_table_sheet_window;
    std::function<void(Editor&, std::uint8_t mode, std::optional<layout::model::Id> swatch, gui::Window&,
                       EditorContext&)>
        open_new_colour_window;
    std::function<void(Editor&, std::uint8_t mode, std::uint64_t first, std::uint64_t second, gui::Window&,
                       EditorContext&)>
        open_template_pages_window;
    std::function<void(Editor&, std::optional<std::string> style, gui::Window&, EditorContext&)>
        open_char_style_window;
    // The paragraph style sheet (520 wide) and the page template sheet (420 wide), filled as given.
    std::function<void(Editor&, sheets::SaveParaStyle, gui::Window&, EditorContext&)> open_para_style_window;
    std::function<void(Editor&, lists::TemplateSheetSeed, gui::Window&, EditorContext&)> open_template_window;
    // Shows the data merge sheet for the file just read, as a dialog 460 wide.
    std::function<void(Editor&, extras::MergeSheet, gui::Window&, EditorContext&)> open_merge_sheet;
    // Opens a sheet in the window's dialog layer with a fixed width and gives it the focus.
    std::function<void(gui::AnyView sheet, float width, gui::Window&, gui::App&)> open_sheet_dialog;

    // Opens a copy kept from an earlier run as a new tab; the entry names its session folder too.
    std::function<void(Editor&, const doc::RecoveryEntry&, gui::Window&, EditorContext&)>
        restore_recovered_document;
    std::function<void(gui::Window&, gui::App&)> show_about;
    // Runs `compose_slice` for the tab of this serial on a short timer until it says the layout is done;
    // empty: the layout is finished at once.
    std::function<void(Editor&, std::uint32_t serial, gui::Window&, EditorContext&)> start_layout_slices;
    // The print service the print sheet lists and queues on; empty: the machine's CUPS server.
    std::shared_ptr<platform::PrintService> print_service;

    // Writes a document file on a save's background task; empty: `doc::write_document_package`.
    // Tests hold writes back or make them fail here.
    std::function<std::expected<void, doc::SystemError>(const std::filesystem::path&, doc::PackageContents&,
                                                        const doc::ThumbnailSource&, bool backup)>
        write_document_package;
};

// The names of the slots still empty.
std::vector<std::string_view> missing_services(const EditorServices& services);

}  // namespace quirel_app::editor
