#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai_bridge/assistant_settings.hpp"
#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "shell/ai/session.hpp"

namespace shell::ai::page {

using ai_bridge::AssistantKind;

// Where the running program's executable is; tests install their own.
struct ExecutableLocator {
    std::function<std::optional<std::filesystem::path>()> find;
};

// The executable: the installed locator's answer, else this process's own.
std::optional<std::filesystem::path> app_executable(gui::App& app);

// The pair every assistant entry is made of: the product tag and the executable.
struct McpServerEntry {
    std::string name;
    std::filesystem::path executable;
};
std::optional<McpServerEntry> mcp_server_entry(gui::App& app);

// "Claude Desktop" or "Codex".
std::string_view assistant_display_name(AssistantKind kind);

// Whether the program runs from a place that will not last: a removable disk or the temporary
// folder, compared as written and again resolved.
bool is_temporary_location(gui::App& app);
bool is_temporary_path(const std::filesystem::path& executable, const std::filesystem::path& temp_folder);

// A set-up button with the id "ai-setup-{key}-{install}"; primary has the look of "Allow Once".
gui::AnyElement ai_setup_row(const gui::Entity<Session>& session, std::string_view key, AssistantKind kind,
                             std::string label, bool install, bool primary);

// Puts the entry into the assistant's settings files, or takes it out; the outcome goes to the
// page's message line.
void run_assistant_setup(Session& session, AssistantKind kind, bool install, gui::Context<Session>& cx);

// Claude Desktop's and Codex's statuses, read again only once the last read is 3 seconds old.
std::vector<ai_bridge::AssistantStatus> assistant_statuses(const gui::Entity<Session>& session,
                                                           gui::App& app);

// The manual set-up text: the JSON entry, the Claude Code command and the Codex table.
std::string assistant_settings_text(const McpServerEntry& entry);
void copy_assistant_settings(const gui::Entity<Session>& session, gui::App& app);

// Takes back "Allow for This Session".
void ask_every_time(const gui::Entity<Session>& session, gui::App& app);

}  // namespace shell::ai::page
