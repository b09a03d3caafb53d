#include "shell/preferences_save.hpp"

#include <atomic>
#include <mutex>

#include "platform/data_dir.hpp"
#include "shell/preferences_json.hpp"
#include "shell/read_small_file.hpp"
#include "shell/write_state_file.hpp"

namespace shell {
namespace {

std::atomic<std::uint64_t> next_ticket{1};

struct WriterState {
    std::mutex mutex;
    std::uint64_t newest_run = 0;
};

WriterState& writer_state() {
    static WriterState state;
    return state;
}

std::string json_of(const std::variant<Preferences, ShellSettings>& record,
                    const std::filesystem::path& target) {
    if (const auto* full = std::get_if<Preferences>(&record)) return preferences_json(*full);
    Preferences kept;
    if (auto content = read_small_file(target)) {
        if (auto read = read_preferences_json(*content)) kept = *read;
    }
    return shell_settings_json(std::get<ShellSettings>(record), kept);
}

}  // namespace

PreferencesSave::PreferencesSave(Preferences record)
    : ticket_(next_ticket.fetch_add(1, std::memory_order_relaxed)), record_(std::move(record)) {}

PreferencesSave::PreferencesSave(ShellSettings record)
    : ticket_(next_ticket.fetch_add(1, std::memory_order_relaxed)), record_(std::move(record)) {}

void PreferencesSave::run() const {
    if (auto folder = platform::data_dir()) (void)run_in(*folder);
}

std::expected<void, base::IoError> PreferencesSave::run_in(const std::filesystem::path& folder) const {
    WriterState& state = writer_state();
    std::lock_guard lock(state.mutex);
    if (ticket_ < state.newest_run) return {};
    state.newest_run = ticket_;
    return write_state_file(folder, "preferences.json", json_of(record_, folder / "preferences.json"));
}

void save_preferences(const Preferences& record) {
    PreferencesSave(record).run();
}

void save_preferences(const ShellSettings& record) {
    PreferencesSave(record).run();
}

}  // namespace shell
