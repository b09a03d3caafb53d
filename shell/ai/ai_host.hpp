#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "ai_bridge/tool_catalogue.hpp"
#include "ai_bridge/tool_output.hpp"
#include "base/json_value.hpp"
#include "gui/app.hpp"
#include "gui/task.hpp"
#include "shell/ai/pending_call.hpp"

namespace shell::ai {

// What a change that waits for the user's approval will do, as the dialog shows it.
struct ApprovalRequest {
    std::string summary;
    std::vector<std::string> changes;
    std::vector<std::string> preview;
    std::optional<std::string> document;
    bool undoable = false;
};

// A change made on the main thread; it answers later through the PendingCall.
using Change = std::move_only_function<void(PendingCall, gui::App&)>;

// What the host's `call` yields.
struct CallOutcome {
    struct Done {
        ai_bridge::ToolResult result;
    };
    struct Apply {
        Change change;
    };
    struct Ask {
        ApprovalRequest request;
        Change change;
    };
    std::variant<Done, Apply, Ask> value;
};

// One call as the host gets it. A constructor rather than an aggregate: g++ 12 mangles aggregate
// temporaries inside co_await expressions.
struct ToolRequest {
    base::json::Value arguments;
    std::string assistant;
    const ai_bridge::ToolSpec* tool = nullptr;

    ToolRequest(base::json::Value arguments_, std::string assistant_, const ai_bridge::ToolSpec* tool_)
        : arguments(std::move(arguments_)), assistant(std::move(assistant_)), tool(tool_) {}
};

// How the session reaches the application's tools without depending on the editor.
class AiHost {
  public:
    virtual ~AiHost() = default;
    // The catalogue, in its fixed order.
    virtual std::span<const ai_bridge::ToolSpec> tools() const = 0;
    // Whether the window the tools work on waits for the user.
    virtual bool window_busy(gui::App& app) = 0;
    virtual gui::Task<CallOutcome> call(ToolRequest request, gui::App& app) = 0;
};

}  // namespace shell::ai
