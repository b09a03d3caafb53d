#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/channel.hpp"
#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/task.hpp"
#include "gui/window.hpp"
#include "shell/ai/ai_host.hpp"
#include "shell/shared_text.hpp"
#include "shell/view_operations.hpp"

namespace shell::ai::approval {

// The dialog's one-byte answer.
enum class ApprovalAnswer : std::uint8_t { AllowOnce = 0, AllowForSession = 1, Deny = 2, Expired = 3 };

using AnswerSender = base::mpsc::Sender<ApprovalAnswer>;

inline constexpr std::chrono::seconds approval_timeout{120};
inline constexpr std::size_t max_change_lines = 8;
inline constexpr std::size_t shown_preview_lines = 12;

// What the dialog shows; built once and never changed.
struct ApprovalView {
    std::vector<SharedText> changes;  // at most 8, clipped
    std::vector<SharedText> preview;  // each clipped
    SharedText summary;
    std::optional<SharedText> document;
    bool undoable = false;
    SharedText assistant;
    std::shared_ptr<AnswerSender> answer;
    bool offer_session = false;  // only for tools that change the document in one undo step

    gui::AnyElement render(gui::Window& window, gui::Context<ApprovalView>& cx);
};

using PendingApproval = shell::PendingApproval<ApprovalView, ApprovalAnswer>;

inline constexpr std::size_t max_preview_characters = 200;

// More than 200 characters: the first 200 and "…".
std::string clip_preview_text(std::string_view text);

// A preview line that wraps inside the box: a word wider than `width` gets a break opportunity
// (a zero-width space) after each of its characters, so that none of it runs out of sight.
std::string wrappable_preview_line(std::string_view line,
                                   const std::function<float(std::string_view)>& width_of, float width);

// The request as the dialog takes it: the summary and change lines clipped, eight change lines
// at most, every preview line clipped.
ApprovalRequest clip_request(ApprovalRequest request);

// Pushes the dialog (480 wide) onto the window's dialog layer; closing it any other way than by
// a button sends `Deny`. The request is taken as it stands; `flags` is the tool's.
gui::WeakEntity<ApprovalView> open_approval_dialog(gui::Window& window, gui::App& app,
                                                   const ApprovalRequest& request, SharedText assistant,
                                                   AnswerSender answer, std::uint8_t flags);

// A button's answer: closes the dialog only when the answer was the first.
void answer_approval(const gui::WeakEntity<ApprovalView>& view, ApprovalAnswer answer, gui::WindowId window,
                     gui::App& app);

// Sends `Expired` after 120 seconds; dropping the task stops it.
gui::Task<void> expire_approval(PendingApproval pending, gui::App& app);

}  // namespace shell::ai::approval
