#pragma once

// How wide each sheet's dialog opens, in pixels: one table for every sheet of the editor.
namespace quirel_app::editor::sheet_widths {

inline constexpr float paragraph_style = 520;
inline constexpr float table = 400;
inline constexpr float export_sheet = 620;
inline constexpr float swatch = 420;
inline constexpr float numbers = 420;
inline constexpr float section = 440;
inline constexpr float page_template = 420;
inline constexpr float char_style = 460;
inline constexpr float template_pages = 420;
inline constexpr float new_document = 620;
inline constexpr float find = 520;
inline constexpr float file_info = 440;
inline constexpr float link = 460;
inline constexpr float shortcuts = 720;
inline constexpr float text = 440;
inline constexpr float grid = 380;
inline constexpr float ink_plates = 560;
inline constexpr float auto_styles = 520;
inline constexpr float para_extras = 460;
inline constexpr float story_editor = 640;
inline constexpr float anchor = 380;
inline constexpr float cross_ref = 460;
inline constexpr float tabs = 440;
inline constexpr float index = 400;
inline constexpr float merge = 460;
inline constexpr float table_options = 480;
inline constexpr float toc = 460;
inline constexpr float book = 460;
inline constexpr float glyphs = 520;
inline constexpr float library = 460;
inline constexpr float add_to_library = 400;
inline constexpr float spelling = 460;
inline constexpr float footnote = 460;
// The two that are not feature sheets but open the same way.
inline constexpr float print = 460;
inline constexpr float palette = 640;

}  // namespace quirel_app::editor::sheet_widths
