#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <variant>

#include "base/io_error.hpp"
#include "shell/preferences.hpp"

namespace shell {

// One save of "preferences.json", ordered by when it was made. Saves run one at a time, and one
// made before a save that already ran writes nothing, so the file ends with the newest record and
// never a mixture. Made on the caller's thread, run on a background one.
class PreferencesSave {
  public:
    explicit PreferencesSave(Preferences record);
    // The shell's part alone: the editor preferences of the file on disk are kept.
    explicit PreferencesSave(ShellSettings record);

    // Into the data folder; failures are dropped, the old file stays as it was.
    void run() const;
    // Into `folder`, created when missing. Succeeds without writing when a newer save ran.
    std::expected<void, base::IoError> run_in(const std::filesystem::path& folder) const;

  private:
    std::uint64_t ticket_;
    std::variant<Preferences, ShellSettings> record_;
};

// A save made and run at once.
void save_preferences(const Preferences& record);
void save_preferences(const ShellSettings& record);

}  // namespace shell
