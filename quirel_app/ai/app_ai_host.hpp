#pragma once

#include <memory>

#include "quirel_app/ai/dispatcher.hpp"
#include "shell/ai/ai_host.hpp"
#include "shell/ai/session.hpp"

namespace quirel_app::ai {

// The application's tools as the AI Connect session reaches them.
class AppAiHost final : public shell::ai::AiHost {
  public:
    std::span<const ai_bridge::ToolSpec> tools() const override;
    bool window_busy(gui::App& app) override;
    gui::Task<shell::ai::CallOutcome> call(shell::ai::ToolRequest request, gui::App& app) override;

  private:
    std::shared_ptr<ToolsAtWork> at_work_ = std::make_shared<ToolsAtWork>();
};

// Start-up: the session with the application's host, its global and its quit hook.
shell::ai::InstalledSession install_app_ai_session(gui::App& app);

}  // namespace quirel_app::ai
