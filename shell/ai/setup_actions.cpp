#include "shell/ai/setup_actions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <expected>

#include "ai_bridge/codex_config.hpp"
#include "ai_bridge/peer.hpp"
#include "ai_bridge/private_folder.hpp"
#include "base/json_value.hpp"
#include "base/json_write.hpp"
#include "base/log.hpp"
#include "gui_kit/button.hpp"
#include "shell/app_info.hpp"
#include "texts/ai_connect_texts.hpp"
#include "texts/fill_placeholders.hpp"

namespace shell::ai::page {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view log_target = "shell::ai::page";
constexpr auto status_reuse = std::chrono::seconds(3);

// Whether `path` lies in `folder`, compared component by component.
bool starts_with(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) break;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

fs::path resolved(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    return ec ? path : canonical;
}

fs::path temporary_folder() {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);  // TMPDIR, else the system's
    return ec ? fs::path("/tmp") : folder;
}

// Why Set Up or Remove failed: the reason for the log, and the folder when the cause is one that
// other users can change, which the page names.
struct SetupFailure {
    std::string reason;
    std::string unsafe_folder;
};

SetupFailure failure_of(const ai_bridge::SettingsError& error) {
    using Kind = ai_bridge::SettingsError::Kind;
    const bool unsafe = error.kind() == Kind::unsafe_folder || error.kind() == Kind::unsafe_program;
    return {error.to_string(), unsafe ? error.detail() : std::string()};
}

std::expected<void, SetupFailure> remove_entry(const fs::path& path, AssistantKind kind,
                                               std::string_view entry) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {};
    auto found = ai_bridge::settings_file_target(path);
    if (!found) return std::unexpected(failure_of(found.error()));
    const fs::path& target = *found;
    auto current = ai_bridge::read_settings_file(target);
    if (!current) return std::unexpected(failure_of(current.error()));
    if (!*current) return {};
    auto edited = ai_bridge::edit_settings_text(kind, **current, entry, std::nullopt);
    if (!edited) return std::unexpected(failure_of(edited.error()));
    if (!*edited) return {};
    if (target.parent_path().empty() || target.filename().empty())
        return std::unexpected(SetupFailure{"no folder", {}});
    auto replaced = ai_bridge::replace_settings_file(target, *current, **edited, entry);
    if (!replaced) return std::unexpected(failure_of(replaced.error()));
    return {};
}

std::expected<void, SetupFailure> change_settings(AssistantKind kind, bool install, gui::App& app) {
    const auto dirs = ai_bridge::assistant_config_dirs();
    const auto entry = mcp_server_entry(app);
    if (!dirs || !entry) return std::unexpected(SetupFailure{"no home folder", {}});
    for (const auto& path : ai_bridge::assistant_config_paths(kind, *dirs)) {
        if (install) {
            auto written = ai_bridge::write_settings_file(path, kind, entry->name, entry->executable);
            if (!written) return std::unexpected(failure_of(written.error()));
        } else if (auto removed = remove_entry(path, kind, entry->name); !removed) {
            return removed;
        }
    }
    return {};
}

// A path as a POSIX shell reads it back: in single quotes, each quote written '\''.
std::string shell_quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

std::optional<fs::path> app_executable(gui::App& app) {
    if (app.has_global<ExecutableLocator>()) {
        const auto& locator = app.global<ExecutableLocator>();
        if (locator.find) return locator.find();
    }
    return ai_bridge::process_executable(0);
}

std::optional<McpServerEntry> mcp_server_entry(gui::App& app) {
    auto executable = app_executable(app);
    if (!executable) return std::nullopt;
    return McpServerEntry{std::string(shell::app().product_tag), std::move(*executable)};
}

std::string_view assistant_display_name(AssistantKind kind) {
    const auto& texts = texts::AiConnectTexts::current();
    return kind == AssistantKind::ClaudeDesktop ? texts.claude_desktop_name : texts.codex_name;
}

bool is_temporary_path(const fs::path& executable, const fs::path& temp_folder) {
    // Removable disks are mounted under these.
    if (starts_with(executable, "/media/") || starts_with(executable, "/run/media/")) return true;
    if (starts_with(executable, temp_folder)) return true;
    return starts_with(resolved(executable), resolved(temp_folder));
}

bool is_temporary_location(gui::App& app) {
    const auto executable = app_executable(app);
    return executable && is_temporary_path(*executable, temporary_folder());
}

gui::AnyElement ai_setup_row(const gui::Entity<Session>& session, std::string_view key, AssistantKind kind,
                             std::string label, bool install, bool primary) {
    return gui_kit::button(fmt::format("ai-setup-{}-{}", key, install))
        .label(std::move(label))
        .style(primary ? gui_kit::ButtonStyle::Primary : gui_kit::ButtonStyle::Default)
        .on_click([weak = session.downgrade(), kind, install](gui::Window&, gui::App& app) {
            (void)weak.update(app, [&](Session& s, gui::Context<Session>& cx) {
                run_assistant_setup(s, kind, install, cx);
            });
        })
        .into_element();
}

void run_assistant_setup(Session& session, AssistantKind kind, bool install, gui::Context<Session>& cx) {
    const auto& texts = texts::AiConnectTexts::current();
    const std::string_view name = assistant_display_name(kind);
    if (install && is_temporary_location(cx.app())) {
        session.page_message = SharedText(
            texts::fill_placeholders(texts.temporary_place_warning, {{"app", shell::app().display_name}}));
        cx.notify();
        return;
    }
    if (auto changed = change_settings(kind, install, cx.app())) {
        session.page_message = SharedText(
            texts::fill_placeholders(install ? texts.setup_done : texts.remove_done, {{"assistant", name}}));
    } else {
        const SetupFailure& failure = changed.error();
        base::log(base::LogLevel::Warn, log_target,
                  fmt::format("AI Connect setup for {} failed: {}", name, failure.reason));
        session.page_message = SharedText(
            failure.unsafe_folder.empty()
                ? texts::fill_placeholders(texts.setup_failed, {{"assistant", name}})
                : texts::fill_placeholders(texts.setup_unsafe_folder,
                                           {{"assistant", name}, {"folder", failure.unsafe_folder}}));
    }
    session.setup_status_cache.reset();
    cx.notify();
}

std::vector<ai_bridge::AssistantStatus> assistant_statuses(const gui::Entity<Session>& session,
                                                           gui::App& app) {
    return session.update(app, [](Session& s, gui::Context<Session>& cx) {
        const gui::Instant now = cx.app().now();
        if (s.setup_status_cache && now - s.setup_status_cache->read_at < status_reuse) {
            return s.setup_status_cache->statuses;
        }
        std::vector<ai_bridge::AssistantStatus> statuses;
        const auto dirs = ai_bridge::assistant_config_dirs();
        const auto entry = mcp_server_entry(cx.app());
        if (dirs && entry) {
            for (const auto kind : {AssistantKind::ClaudeDesktop, AssistantKind::Codex}) {
                statuses.push_back(
                    ai_bridge::assistant_setup_status(kind, *dirs, entry->name, entry->executable));
            }
        }
        s.setup_status_cache = SetupStatusCache{statuses, now};
        return statuses;
    });
}

std::string assistant_settings_text(const McpServerEntry& entry) {
    const std::string command = entry.executable.string();
    auto args = base::json::Value::array();
    args.push_back("--mcp");
    auto server = base::json::Value::object();
    server.insert("command", command);
    server.insert("args", std::move(args));
    auto servers = base::json::Value::object();
    servers.insert(entry.name, std::move(server));
    auto root = base::json::Value::object();
    root.insert("mcpServers", std::move(servers));

    const auto codex = ai_bridge::edit_codex_config(std::nullopt, entry.name, entry.executable);
    const std::string codex_text = codex && *codex ? **codex : std::string();
    return fmt::format(
        "{}\n\nClaude Code:\nclaude mcp add {} -- {} --mcp\n\nCodex, in ~/.codex/config.toml:\n{}",
        base::json::write_pretty(root), entry.name, shell_quoted(command), codex_text);
}

void copy_assistant_settings(const gui::Entity<Session>& session, gui::App& app) {
    const auto entry = mcp_server_entry(app);
    if (!entry) return;
    const auto& texts = texts::AiConnectTexts::current();
    // Pasted into an assistant's settings, the command is run as Set Up's would be.
    std::string message(texts.copied_label);
    if (auto open = ai_bridge::program_others_can_change(entry->executable)) {
        message = texts::fill_placeholders(texts.copy_unsafe_program, {{"folder", open->string()}});
    } else {
        app.clipboard().write_text(assistant_settings_text(*entry));
    }
    session.update(app, [&](Session& s, gui::Context<Session>& cx) {
        s.page_message = SharedText(std::move(message));
        cx.notify();
    });
}

void ask_every_time(const gui::Entity<Session>& session, gui::App& app) {
    session.update(app, [](Session& s, gui::Context<Session>& cx) {
        s.allow_for_session = false;
        cx.notify();
    });
}

}  // namespace shell::ai::page
