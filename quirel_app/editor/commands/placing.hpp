#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/commands/picture_file.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor::commands {

enum class PlaceKind : std::uint8_t { Picture, TextDocument, Table, Refused };

// CSV files above this size are not read.
inline constexpr std::uint64_t kMostCsvBytes = 16777216;

// How a file is placed, by its extension in lower case.
PlaceKind place_kind(const std::filesystem::path& path);
// The extensions of the pictures placed, and of every file Place takes, in lower case.
std::vector<std::string> picture_kinds();
std::vector<std::string> place_kinds();

// A new picture frame's side lengths: 0.6 of the margin box's shorter side over the longer pixel side, at
// most 1.44 points a pixel.
double placed_picture_scale(const layout::model::Rect& margin_box, std::uint32_t width, std::uint32_t height);

// The picture into the state: a selected picture frame takes it, else a new frame sized to the margin box
// and centred on `centre`.
// The ids to select, or none when nothing was placed.
std::optional<layout::model::Id> place_picture_into(
    layout::model::Document& document, const LoadedPicture& picture, const std::filesystem::path& path,
    std::span<const layout::model::Item> selected, const layout::model::PlacementTarget& target,
    layout::model::Id layer, const layout::model::Rect& margin_box, geometry::Point centre);

// Places one file as a picture, text or a table; a refusal shows a sticky toast.
void place_files(Editor& editor, std::filesystem::path path, gui::Window& window, EditorContext& cx);

// Places the objects of a library item file where they sat on its page, selected.
void place_library_item(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                        EditorContext& cx);

// The open panel's continuation: each chosen path in turn.
void place_chosen_files(Editor& editor, std::filesystem::path path, gui::Window& window, EditorContext& cx);

// The open panel for files to place, each chosen file placed in turn.
void ask_place_files(Editor& editor, gui::Window& window, EditorContext& cx);

// Fills the editor's placing slot.
void install_place_services(EditorServices& services);

}  // namespace quirel_app::editor::commands
