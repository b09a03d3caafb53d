#pragma once

#include <functional>
#include <string>
#include <string_view>

// What an assistant supplies, made fit to be shown to the user: it must not pass for the app's
// own words, nor hide or reorder them.
namespace shell::ai {

// Whether any character of the text leaves a mark: not white space, not a control, format,
// separator or unassigned character, not a mark on its own, not one drawn blank.
bool has_visible_character(std::string_view text);

// The name as shown: "Unnamed assistant" (in the interface language) when nothing of it is visible.
std::string shown_assistant_name(std::string_view name);

// The text in a first-strong isolate, so that its direction cannot reorder what is around it.
std::string isolated(std::string_view text);

using TextWidth = std::function<float(std::string_view)>;

// `text` with an assistant's name for `{client}`, as a connected assistant is named everywhere:
// shown as above, isolated, and cut with "…" so that the whole fits `width` as `width_of`
// measures it.
std::string with_assistant_name(std::string_view text, std::string_view name, const TextWidth& width_of,
                                float width);

// The text with its control, format and line- and paragraph-separator characters shown as
// named escapes: "<TAB>", "<LF>", "<BEL>", "<ESC>"… for C0 controls and "<DEL>", "<U+XXXX>" for
// the others.
std::string with_visible_controls(std::string_view text);

}  // namespace shell::ai
