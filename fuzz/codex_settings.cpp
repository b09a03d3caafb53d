// Whatever the quick scan of a Codex settings text answers, toml++ answers the same; where toml++
// refuses the text, the scan gives no answer.
#include <toml++/toml.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ai_bridge/toml_scan.hpp"

namespace {

constexpr std::string_view entry = "Tavril-quirel";

// Nothing when the text does not parse.
std::optional<std::optional<std::string>> parsed_command(std::string_view text) {
    try {
        const toml::table root = toml::parse(text);
        const toml::node* servers = root.get("mcp_servers");
        if (servers == nullptr) return std::optional<std::string>();
        if (!servers->is_table()) return std::nullopt;
        const toml::node* server = servers->as_table()->get(entry);
        if (server == nullptr) return std::optional<std::string>();
        const toml::table* table = server->as_table();
        const auto command = table != nullptr ? (*table)["command"].value<std::string>() : std::nullopt;
        return std::optional<std::string>(command.value_or(std::string()));
    } catch (const toml::parse_error&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto scanned = ai_bridge::toml_scan::entry_command(text, "mcp_servers", entry);
    if (scanned && scanned != parsed_command(text)) std::abort();
    return 0;
}
