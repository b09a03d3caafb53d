#include "shell/ai/refusal_log.hpp"

#include <fmt/format.h>

#include <chrono>
#include <utility>

namespace shell::ai {

namespace {
constexpr gui::Duration line_interval = std::chrono::seconds(1);
}  // namespace

RefusalLog::Noted RefusalLog::refused(ai_bridge::ToolErrorCode kind, std::string reason, gui::Instant now) {
    auto [it, first] = kinds_.try_emplace(kind);
    Kind& k = it->second;
    if (first || (k.counted == 0 && now - k.told >= line_interval)) {
        k.told = now;
        return {fmt::format("AI Connect refused a connection: {}", reason), std::nullopt};
    }
    ++k.counted;
    k.last_reason = std::move(reason);
    // The count's timer is late: the main thread was busy with these very refusals.
    if (now - k.told >= line_interval) return {count_line(k, now), std::nullopt};
    return {std::nullopt, k.counted == 1 ? std::optional(k.told + line_interval) : std::nullopt};
}

std::vector<std::string> RefusalLog::counts_due(gui::Instant now) {
    std::vector<std::string> lines;
    for (auto& [kind, k] : kinds_)
        if (k.counted > 0 && now - k.told >= line_interval) lines.push_back(count_line(k, now));
    return lines;
}

std::string RefusalLog::count_line(Kind& kind, gui::Instant now) {
    std::string line = fmt::format("AI Connect refused {} more connection{}, the last: {}", kind.counted,
                                   kind.counted == 1 ? "" : "s", kind.last_reason);
    kind.told = now;
    kind.counted = 0;
    return line;
}

}  // namespace shell::ai
