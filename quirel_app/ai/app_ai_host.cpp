#include "quirel_app/ai/app_ai_host.hpp"

#include "quirel_app/ai/dispatcher.hpp"

namespace quirel_app::ai {

std::span<const ai_bridge::ToolSpec> AppAiHost::tools() const {
    return ai_bridge::tool_catalogue();
}

bool AppAiHost::window_busy(gui::App& app) {
    return ai_window_busy(app);
}

gui::Task<shell::ai::CallOutcome> AppAiHost::call(shell::ai::ToolRequest request, gui::App& app) {
    return run_ai_tool(std::move(request), app, at_work_);
}

shell::ai::InstalledSession install_app_ai_session(gui::App& app) {
    return shell::ai::install_ai_session(app, std::make_shared<AppAiHost>());
}

}  // namespace quirel_app::ai
