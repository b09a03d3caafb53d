#include "shell/ml/download_tasks.hpp"

#include "shell/ml/channel_listener.hpp"
#include "shell/ml/model_texts.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/models_catalogue.hpp"
#include "ui/toast.hpp"

namespace shell::ml {
namespace {

constexpr std::string_view no_result = "the job ended without a result";

std::optional<ui::Toast> toast_for(const DownloadOutcome& outcome, std::string_view model_id) {
    const auto& texts = texts::current_texts<texts::ModelsCatalogue>();
    if (std::holds_alternative<DownloadDone>(outcome)) {
        return ui::Toast{
            .message = texts::fill_placeholders(texts.model_ready, {{"name", model_texts(model_id).name}})};
    }
    if (const auto* failed = std::get_if<DownloadFailed>(&outcome)) {
        // Size and checksum failures both name the checksum.
        if (failed->text.find("checksum") != std::string::npos)
            return ui::Toast{.message = std::string(texts.file_arrived_damaged), .sticky = true};
        return ui::Toast{
            .message = texts::fill_placeholders(texts.download_not_finished, {{"reason", failed->text}}),
            .sticky = true};
    }
    return std::nullopt;
}

void apply_outcome(gui::App& app, const std::string& model_id, const DownloadOutcome& outcome) {
    ModelsState& state = models_state(app);
    state.cancel_handles.erase(model_id);
    std::vector<WaitingAction> waiting;
    if (auto found = state.waiting.find(model_id); found != state.waiting.end()) {
        waiting = std::move(found->second);
        state.waiting.erase(found);
    }
    if (const auto* failed = std::get_if<DownloadFailed>(&outcome))
        state.downloads[model_id] = Failed{failed->text};
    else
        state.downloads.erase(model_id);
    if (auto toast = toast_for(outcome, model_id)) ui::show_toast(std::move(*toast), app);
    const bool installed = std::holds_alternative<DownloadDone>(outcome);
    for (WaitingAction& waiter : waiting) {
        (void)app.update_window(waiter.window, [&](gui::Window& window, gui::App& app) {
            waiter.action(installed, window, app);
        });
    }
    app.refresh_windows();
}

}  // namespace

void watch_download_progress(gui::App& app, std::string model_id, doc::JobId job_id, ModelJobs jobs,
                             base::mpsc::Receiver<doc::JobId> events) {
    listen<doc::JobId>(
        app, models_state(app).lifetime, std::move(events),
        [model_id = std::move(model_id), job_id, jobs = std::move(jobs)](gui::App& app, doc::JobId) {
            std::optional<float> progress;
            for (const auto& job : jobs->jobs()) {
                if (job->id == job_id) progress = job->progress.load();
            }
            ModelsState& state = models_state(app);
            auto entry = state.downloads.find(model_id);
            if (!progress || entry == state.downloads.end()) return false;
            auto* downloading = std::get_if<Downloading>(&entry->second);
            if (downloading == nullptr) return false;
            downloading->progress = *progress;
            app.refresh_windows();
            return true;
        },
        nullptr);
}

void finish_model_download(gui::App& app, std::string model_id, std::shared_ptr<doc::Job> job,
                           base::mpsc::Receiver<DownloadOutcome> outcome) {
    auto shared_id = std::make_shared<const std::string>(std::move(model_id));
    auto held_job = std::make_shared<std::shared_ptr<doc::Job>>(std::move(job));
    listen<DownloadOutcome>(
        app, models_state(app).lifetime, std::move(outcome),
        [shared_id, held_job](gui::App& app, DownloadOutcome result) {
            held_job->reset();
            apply_outcome(app, *shared_id, result);
            return false;
        },
        [shared_id, held_job](gui::App& app) {
            held_job->reset();
            apply_outcome(app, *shared_id, DownloadFailed{std::string(no_result)});
        });
}

}  // namespace shell::ml
