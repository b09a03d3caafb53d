#pragma once

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "ai_bridge/tool_error.hpp"
#include "gui/app.hpp"
#include "gui/entity.hpp"
#include "gui/task.hpp"
#include "layout/model/find_change.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "shell/ai/ai_host.hpp"

namespace quirel_app::ai {

// The window the tools work on and its editor.
struct AiWindow {
    gui::WindowId window = 0;
    gui::Entity<editor::Editor> editor;
};

// The main window and its active editor; `no_document` "The app's window is not open." otherwise.
std::expected<AiWindow, ai_bridge::ToolError> find_ai_window(gui::App& app);

// Whether the window the tools work on shows a dialog; false without one.
bool ai_window_busy(gui::App& app);

// The search that measures what a replacement would change, on its own copy of the stories of the
// tab with `serial`.
struct ReplaceCount {
    std::uint32_t serial = 0;
    layout::model::StoryList stories;
    std::string find;
    std::string replace;
    layout::model::FindOptions options;
};

// The count's bounds: the steps and depth of one search step, and the time of the whole search.
inline constexpr layout::model::RegexLimits replace_search_limits{25'000, 2'500};
inline constexpr std::chrono::milliseconds replace_search_budget{500};

// The matches and what replacing them adds, or `invalid_arguments` with the reason the search stopped.
std::expected<layout::model::ReplacementSize, ai_bridge::ToolError> count_replacements(
    const ReplaceCount& job);

// Reads the call's arguments, checks them against the document in view and answers a read at once;
// a change is checked, described for the approval dialog and handed back to run in the editor. A
// replacement's measure, when made already, is given.
shell::ai::CallOutcome dispatch_ai_tool(
    const shell::ai::ToolRequest& request, gui::App& app,
    std::optional<std::expected<layout::model::ReplacementSize, ai_bridge::ToolError>> counted =
        std::nullopt);
// What runs between calls, seen on the main thread: a spell check takes a background thread for seconds,
// so only one runs at a time and saves and other calls keep the other thread.
struct ToolsAtWork {
    bool spell_check = false;
};
gui::Task<shell::ai::CallOutcome> run_ai_tool(shell::ai::ToolRequest request, gui::App& app,
                                              std::shared_ptr<ToolsAtWork> at_work);

// Replies larger than this (the relay's limit) are refused.
inline constexpr std::size_t most_reply_bytes = std::size_t{64} << 20;

}  // namespace quirel_app::ai
