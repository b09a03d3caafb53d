#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ai_bridge/tool_error.hpp"
#include "gui/clock.hpp"

namespace shell::ai {

// What the log says of refused connections. Refusals of one kind (the code the client was told) make
// at most a line a second, so that a flood of them cannot fill the log: the first is told at once,
// those that follow within its second are counted and told in one line once the second is over.
class RefusalLog {
  public:
    struct Noted {
        std::optional<std::string> line;        // to log now
        std::optional<gui::Instant> count_due;  // this refusal began a count, to be told then
    };
    Noted refused(ai_bridge::ToolErrorCode kind, std::string reason, gui::Instant now);
    // The counts whose second is over by `now`, one line each.
    std::vector<std::string> counts_due(gui::Instant now);

  private:
    struct Kind {
        gui::Instant told;        // the last line's time
        std::size_t counted = 0;  // refused since, not yet told
        std::string last_reason;
    };
    static std::string count_line(Kind& kind, gui::Instant now);

    std::map<ai_bridge::ToolErrorCode, Kind> kinds_;
};

}  // namespace shell::ai
