#pragma once

#include <cstddef>
#include <deque>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gui/app.hpp"
#include "gui/task.hpp"

namespace gui_kit {

struct PanelError {
    enum class Kind : unsigned char { Unanswered, WindowClosed };
    Kind kind = Kind::Unanswered;
    std::string to_string() const {
        return kind == Kind::WindowClosed ? "the window of the panel is closed"
                                          : "the panel went away unanswered";
    }
    friend bool operator==(const PanelError&, const PanelError&) = default;
};

// The option records have constructors rather than being aggregates: g++ 12 copies an aggregate
// temporary written inside a co_await expression bit by bit into the coroutine frame, so a braced
// argument such as `co_await prompt_for_new_path(app, w, {folder, name, question})` would end up
// with strings pointing into freed memory.
struct OpenPanelOptions {
    bool files = true;
    bool directories = false;
    bool multiple = false;
    std::optional<std::string> prompt;  // the confirm button's label; none: the common "OK"
    std::filesystem::path folder;       // empty: the last folder used, else the home folder
    std::string title;                  // what the panel is for ("Open", "Place Picture or Text")
    // The extensions of the files it takes, in lower case without the dot; empty: every file. The
    // others are listed only once the user asks to see all files.
    std::vector<std::string> kinds;

    OpenPanelOptions(bool files_ = true, bool directories_ = false, bool multiple_ = false,
                     std::optional<std::string> prompt_ = std::nullopt, std::filesystem::path folder_ = {},
                     std::string title_ = {}, std::vector<std::string> kinds_ = {})
        : files(files_),
          directories(directories_),
          multiple(multiple_),
          prompt(std::move(prompt_)),
          folder(std::move(folder_)),
          title(std::move(title_)),
          kinds(std::move(kinds_)) {}
};

struct SavePanelOptions {
    std::filesystem::path folder;
    std::string suggested_name;
    // The question asked before an existing file is replaced (the caller's localized text).
    std::string replace_question;
    // When set ("qrld"), a typed name whose extension is another (compared in lower case) gets this one
    // before the panel asks about an existing file, so the file asked about is the one written.
    std::string extension;
    std::string title;  // what the panel is for ("Save As", "Export")

    SavePanelOptions(std::filesystem::path folder_ = {}, std::string suggested_name_ = {},
                     std::string replace_question_ = {}, std::string extension_ = {}, std::string title_ = {})
        : folder(std::move(folder_)),
          suggested_name(std::move(suggested_name_)),
          replace_question(std::move(replace_question_)),
          extension(std::move(extension_)),
          title(std::move(title_)) {}
};

// A menu command's text as a panel's title: "Save As…" gives "Save As".
std::string panel_title(std::string_view command);

// Whether a file of that name is of one of the kinds (every file when there are none).
bool of_kinds(const std::filesystem::path& file, const std::vector<std::string>& kinds);

// The path with the extension, unless its own already is that one in any case: Brochure.QRLD stays,
// Brochure.txt and Brochure become Brochure.qrld. An empty extension leaves the path as it is.
std::filesystem::path with_extension(std::filesystem::path path, std::string_view extension);

enum class PromptLevel : unsigned char { Info, Warning, Critical };

struct PromptButton {
    enum class Kind : unsigned char { Ok, Cancel, Other };
    Kind kind = Kind::Ok;
    std::string label;

    PromptButton(Kind kind_ = Kind::Ok, std::string label_ = {}) : kind(kind_), label(std::move(label_)) {}
};

struct PromptOptions {
    PromptLevel level = PromptLevel::Warning;
    std::string title;
    std::optional<std::string> detail;
    std::vector<PromptButton> buttons;

    PromptOptions(PromptLevel level_ = PromptLevel::Warning, std::string title_ = {},
                  std::optional<std::string> detail_ = std::nullopt, std::vector<PromptButton> buttons_ = {})
        : level(level_), title(std::move(title_)), detail(std::move(detail_)), buttons(std::move(buttons_)) {}
};

// No paths: the user cancelled.
using OpenPanelResult = std::expected<std::optional<std::vector<std::filesystem::path>>, PanelError>;
using SavePanelResult = std::expected<std::optional<std::filesystem::path>, PanelError>;
// The index of the pressed button.
using PromptResult = std::expected<std::size_t, PanelError>;

namespace detail {
template <typename T>
struct AnswerState {
    gui::App* app = nullptr;
    std::optional<T> value;
    gui::detail::Waiter waiter;
};
}  // namespace detail

// The end that answers a panel, once. Dropping it unanswered answers "went away unanswered".
template <typename T>
class Responder {
  public:
    explicit Responder(std::shared_ptr<detail::AnswerState<T>> state) : state_(std::move(state)) {}
    Responder(Responder&&) noexcept = default;
    Responder& operator=(Responder&&) = delete;
    Responder(const Responder&) = delete;
    ~Responder() {
        if (state_) answer(std::unexpected(PanelError{PanelError::Kind::Unanswered}));
    }
    void answer(T value) {
        auto state = std::exchange(state_, nullptr);
        if (!state || state->value) return;
        state->value = std::move(value);
        // The waiting task resumes from the main queue, never inside the answering handler.
        state->app->post([state](gui::App&) { state->waiter.resume(); });
    }
    bool answered() const { return state_ == nullptr; }

  private:
    std::shared_ptr<detail::AnswerState<T>> state_;
};

// What a task awaits for a panel's answer.
template <typename T>
class [[nodiscard]] Answer {
  public:
    explicit Answer(std::shared_ptr<detail::AnswerState<T>> state) : state_(std::move(state)) {}
    Answer(Answer&&) noexcept = default;
    ~Answer() {
        if (state_) state_->waiter.handle = {};
    }
    bool ready() const { return state_->value.has_value(); }
    bool await_ready() const noexcept { return state_->value.has_value(); }
    bool await_suspend(std::coroutine_handle<> caller) {
        if (state_->value) return false;
        state_->waiter.handle = caller;
        return true;
    }
    T await_resume() { return std::move(*state_->value); }

  private:
    std::shared_ptr<detail::AnswerState<T>> state_;
};

template <typename T>
std::pair<Answer<T>, std::shared_ptr<Responder<T>>> make_answer(gui::App& app) {
    auto state = std::make_shared<detail::AnswerState<T>>();
    state->app = &app;
    return {Answer<T>(state), std::make_shared<Responder<T>>(state)};
}

// What shows the panels: drawn in the window, or scripted by tests.
class PanelBackend {
  public:
    virtual ~PanelBackend() = default;
    virtual void open_panel(gui::App& app, gui::WindowId window, OpenPanelOptions options,
                            std::shared_ptr<Responder<OpenPanelResult>> responder) = 0;
    virtual void save_panel(gui::App& app, gui::WindowId window, SavePanelOptions options,
                            std::shared_ptr<Responder<SavePanelResult>> responder) = 0;
    virtual void prompt(gui::App& app, gui::WindowId window, PromptOptions options,
                        std::shared_ptr<Responder<PromptResult>> responder) = 0;
};

// The panels as dialogs in the window.
class DrawnPanels final : public PanelBackend {
  public:
    // `folder_file` keeps the last folder used, so the next start begins there; none: this run only.
    explicit DrawnPanels(std::optional<std::filesystem::path> folder_file = std::nullopt);
    void open_panel(gui::App& app, gui::WindowId window, OpenPanelOptions options,
                    std::shared_ptr<Responder<OpenPanelResult>> responder) override;
    void save_panel(gui::App& app, gui::WindowId window, SavePanelOptions options,
                    std::shared_ptr<Responder<SavePanelResult>> responder) override;
    void prompt(gui::App& app, gui::WindowId window, PromptOptions options,
                std::shared_ptr<Responder<PromptResult>> responder) override;

  private:
    std::optional<std::filesystem::path> folder_file_;
};

// Answers from a script, in order per kind; a request without a scripted answer waits until the
// test answers it.
class ScriptedPanels final : public PanelBackend {
  public:
    using Request = std::variant<OpenPanelOptions, SavePanelOptions, PromptOptions>;

    void script_open(OpenPanelResult answer) { open_answers_.push_back(std::move(answer)); }
    void script_save(SavePanelResult answer) { save_answers_.push_back(std::move(answer)); }
    void script_prompt(PromptResult answer) { prompt_answers_.push_back(std::move(answer)); }
    const std::vector<Request>& requests() const { return requests_; }
    // Answers the oldest waiting request of a kind; false when none waits.
    bool answer_open(OpenPanelResult answer);
    bool answer_save(SavePanelResult answer);
    bool answer_prompt(PromptResult answer);

    void open_panel(gui::App& app, gui::WindowId window, OpenPanelOptions options,
                    std::shared_ptr<Responder<OpenPanelResult>> responder) override;
    void save_panel(gui::App& app, gui::WindowId window, SavePanelOptions options,
                    std::shared_ptr<Responder<SavePanelResult>> responder) override;
    void prompt(gui::App& app, gui::WindowId window, PromptOptions options,
                std::shared_ptr<Responder<PromptResult>> responder) override;

  private:
    std::vector<Request> requests_;
    std::deque<OpenPanelResult> open_answers_;
    std::deque<SavePanelResult> save_answers_;
    std::deque<PromptResult> prompt_answers_;
    std::deque<std::shared_ptr<Responder<OpenPanelResult>>> open_waiting_;
    std::deque<std::shared_ptr<Responder<SavePanelResult>>> save_waiting_;
    std::deque<std::shared_ptr<Responder<PromptResult>>> prompt_waiting_;
};

// The App's panel backend: drawn panels unless one was set.
void set_panel_backend(gui::App& app, std::shared_ptr<PanelBackend> backend);
PanelBackend& panel_backend(gui::App& app);

// Shows the panel now; the answer arrives on the main thread.
Answer<OpenPanelResult> prompt_for_paths(gui::App& app, gui::WindowId window, OpenPanelOptions options);
Answer<SavePanelResult> prompt_for_new_path(gui::App& app, gui::WindowId window, SavePanelOptions options);
Answer<PromptResult> prompt(gui::App& app, gui::WindowId window, PromptOptions options);

}  // namespace gui_kit
