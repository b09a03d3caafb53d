#include "ai_bridge/assistant_settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "ai_bridge/claude_config.hpp"
#include "ai_bridge/codex_config.hpp"
#include "ai_bridge/private_folder.hpp"
#include "base/durable_file.hpp"
#include "base/file_io.hpp"
#include "base/try.hpp"
#include "platform/data_dir.hpp"

namespace ai_bridge {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

SettingsError io_error(const char* operation, const fs::path& path) {
    return SettingsError::io(base::IoError::from_errno(operation, path));
}

SettingsError io_error(const char* operation, const fs::path& path, int error) {
    errno = error;
    return io_error(operation, path);
}

// A new file, made only by us (an old one or a link in its place is removed first).
std::expected<void, SettingsError> write_new_file(const fs::path& path, std::string_view bytes, mode_t mode) {
    ::unlink(path.c_str());
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (file.fd < 0) return std::unexpected(io_error("create", path));
    if (::fchmod(file.fd, mode) != 0) return std::unexpected(io_error("set the mode of", path));
    if (auto written = base::write_all(file.fd, bytes); !written)
        return std::unexpected(io_error("write", path, written.error()));
    if (auto synced = base::sync_file(file.fd); !synced)
        return std::unexpected(io_error("flush", path, synced.error()));
    return {};
}

std::vector<fs::path> settings_folders(AssistantKind kind, const AssistantConfigDirs& dirs) {
    if (kind == AssistantKind::ClaudeDesktop) return {dirs.app_support / "Claude"};
    return {dirs.codex_home};
}

}  // namespace

std::optional<AssistantConfigDirs> assistant_config_dirs() {
    auto home = platform::home_dir();
    if (!home) return std::nullopt;
    return AssistantConfigDirs{absolute_env("XDG_CONFIG_HOME").value_or(*home / ".config"),
                               absolute_env("CODEX_HOME").value_or(*home / ".codex")};
}

std::vector<fs::path> assistant_config_paths(AssistantKind kind, const AssistantConfigDirs& dirs) {
    // Claude Desktop on Linux keeps one settings file; there are no package folders.
    if (kind == AssistantKind::ClaudeDesktop)
        return {dirs.app_support / "Claude" / "claude_desktop_config.json"};
    return {dirs.codex_home / "config.toml"};
}

std::expected<std::optional<std::string>, SettingsError> read_settings_file(const fs::path& path) {
    // Not waiting: a pipe at the name would hold the open until someone writes to it.
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return std::unexpected(io_error("open", path));
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return std::unexpected(io_error("read", path));
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return std::unexpected(io_error("read", path));
    }
    if (static_cast<std::uint64_t>(status.st_size) > max_settings_file)
        return std::unexpected(SettingsError::too_large());
    // The size may change while we read; one byte past the cap tells.
    std::string text;
    text.reserve(static_cast<std::size_t>(status.st_size) + 1);
    char chunk[65536];
    while (text.size() <= max_settings_file) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(io_error("read", path));
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    if (text.size() > max_settings_file) return std::unexpected(SettingsError::too_large());
    return text;
}

std::expected<fs::path, SettingsError> settings_file_target(const fs::path& path) {
    // Whoever can change a folder on the way could have put the link there.
    if (auto open = folder_others_can_change(path.parent_path()))
        return std::unexpected(SettingsError::unsafe_folder(*open));
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    return ec ? path : target;
}

std::expected<void, SettingsError> write_settings_file(const fs::path& path, AssistantKind kind,
                                                       std::string_view entry, const fs::path& executable) {
    // The assistant runs it as this user at every start: whoever could replace it would run as them.
    if (auto open = program_others_can_change(executable))
        return std::unexpected(SettingsError::unsafe_program(*open));
    BASE_TRY_INTO(found, settings_file_target(path));
    const fs::path& target = *found;
    BASE_TRY_INTO(current, read_settings_file(target));
    BASE_TRY_INTO(edited, edit_settings_text(kind, *current, entry, executable));
    if (!*edited) return {};
    return replace_settings_file(target, *current, **edited, entry);
}

std::expected<void, SettingsError> replace_settings_file(const fs::path& target,
                                                         const std::optional<std::string>& current,
                                                         std::string_view text, std::string_view entry) {
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    if (auto prepared = prepare_private_folder(folder); !prepared) return prepared;

    mode_t mode = 0600;
    if (current) {
        struct stat status {};
        if (::stat(target.c_str(), &status) != 0) return std::unexpected(io_error("read", target));
        mode = status.st_mode & 07777;
        const fs::path backup = folder / (name + "." + std::string(entry) + ".bak");
        if (auto kept = write_new_file(backup, *current, mode); !kept) return kept;
    }
    const fs::path temp = folder / ("." + name + "." + std::string(entry) + ".tmp");
    auto written = write_new_file(temp, text, mode);
    if (written) {
        if (auto renamed = base::rename_file(temp, target); !renamed)
            written = std::unexpected(io_error("rename", temp, renamed.error().code.value()));
    }
    if (!written) {
        ::unlink(temp.c_str());
        return written;
    }
    (void)base::sync_directory(folder);
    return {};
}

std::expected<std::optional<std::string>, SettingsError> edit_settings_text(
    AssistantKind kind, std::optional<std::string_view> current, std::string_view entry,
    const std::optional<fs::path>& executable) {
    return kind == AssistantKind::ClaudeDesktop ? edit_claude_config(current, entry, executable)
                                                : edit_codex_config(current, entry, executable);
}

AssistantStatus assistant_setup_status(AssistantKind kind, const AssistantConfigDirs& dirs,
                                       std::string_view entry, const fs::path& executable) {
    bool any_folder = false;
    for (const auto& folder : settings_folders(kind, dirs)) {
        std::error_code ec;
        any_folder = any_folder || fs::is_directory(folder, ec);
    }
    if (!any_folder) return {kind, SetupState::NotFound};

    bool elsewhere = false;
    for (const auto& path : assistant_config_paths(kind, dirs)) {
        auto text = read_settings_file(path);
        if (!text) return {kind, SetupState::Unreadable};
        if (!*text) continue;
        auto command = kind == AssistantKind::ClaudeDesktop ? claude_entry_command(**text, entry)
                                                            : codex_entry_command(**text, entry);
        if (!command) return {kind, SetupState::Unreadable};
        if (!*command) continue;
        if (**command == executable.string()) return {kind, SetupState::SetUp};
        elsewhere = true;
    }
    return {kind, elsewhere ? SetupState::SetUpElsewhere : SetupState::NotSetUp};
}

}  // namespace ai_bridge
