// Reads any bytes as each small JSON file of the data folder; preferences that read must write
// back to a text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/app_state_files.hpp"
#include "shell/learned_guides.hpp"
#include "shell/preferences_json.hpp"
#include "shell/recent_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto preferences = shell::read_preferences_json(text)) {
        auto again = shell::read_preferences_json(shell::preferences_json(*preferences));
        // NaN cannot come from JSON, so equality must hold.
        if (!again || !(*again == *preferences)) std::abort();
    }
    (void)shell::read_window_json(text);
    (void)shell::read_recent_json(text);
    (void)shell::read_learned_json(text);
    return 0;
}
