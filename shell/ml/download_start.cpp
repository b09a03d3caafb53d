#include "shell/ml/download_start.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "models/model_catalogue.hpp"
#include "shell/app_info.hpp"
#include "shell/ml/download_tasks.hpp"
#include "shell/ml/download_worker.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/models_state.hpp"

namespace shell::ml {
namespace {

// Room for the unread events of one download; more are dropped, the job keeps its progress.
constexpr std::size_t event_room = 256;

}  // namespace

ModelDownloadJob download_input(const models::Model& model, const std::string& base_url,
                                const std::filesystem::path& models_folder) {
    auto [no_events, unheard] = base::mpsc::bounded<doc::JobId>(1);
    auto [no_outcome, unread] = base::mpsc::bounded<DownloadOutcome>(1);
    return ModelDownloadJob{
        .user_agent = fmt::format("{}/{} models", shell::app().product_tag, app_version),
        .models_folder = models_folder,
        .base_url = base_url,
        .model = model,
        .allow_loopback = false,
        .job = nullptr,
        .events = std::move(no_events),
        .outcome = std::move(no_outcome),
    };
}

void start_model_download(std::string_view id, gui::App& app) {
    const auto folder = models_folder();
    const auto& catalogue = models::model_catalogue();
    auto model = std::ranges::find(catalogue.model, id, &models::Model::id);
    if (model == catalogue.model.end() || !folder) return;
    ModelsState& state = models_state(app);
    if (auto entry = state.downloads.find(id);
        entry != state.downloads.end() && std::holds_alternative<Downloading>(entry->second)) {
        return;
    }
    if (!state.jobs) state.jobs = std::make_shared<doc::JobRegistry>();
    const std::string model_id = model->id;
    state.downloads[model_id] = Downloading{};

    // Each download hears its own events, so each progress task follows its own job.
    auto [event_sender, event_receiver] = base::mpsc::bounded<doc::JobId>(event_room);
    auto [outcome_sender, outcome_receiver] = base::mpsc::bounded<DownloadOutcome>(1);
    ModelDownloadJob input = download_input(*model, catalogue.base_url, *folder);
    input.events = event_sender;
    input.outcome = std::move(outcome_sender);
    const ModelJobs jobs = state.jobs;
    const doc::JobId job_id = jobs->start_job(
        fmt::format("download {}", model_id),
        [input = std::move(input)](std::shared_ptr<doc::Job> job, doc::JobSender events) mutable {
            input.job = std::move(job);
            input.events = std::move(events);
            run_model_download(std::move(input));
        },
        std::move(event_sender));
    std::shared_ptr<doc::Job> job;
    for (auto& registered : jobs->jobs()) {
        if (registered->id == job_id) job = registered;
    }
    state.cancel_handles[model_id] =
        std::make_shared<const std::function<void()>>([jobs, job_id] { jobs->cancel_job(job_id); });
    app.refresh_windows();
    watch_download_progress(app, model_id, job_id, jobs, std::move(event_receiver));
    finish_model_download(app, model_id, std::move(job), std::move(outcome_receiver));
}

}  // namespace shell::ml
