#include "shell/settings/models_page.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/toggles.hpp"
#include "models/model_catalogue.hpp"
#include "models/model_files.hpp"
#include "shell/ml/download_start.hpp"
#include "shell/ml/gpu_setting.hpp"
#include "shell/ml/model_removal.hpp"
#include "shell/ml/model_texts.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/ml/wanted_models.hpp"
#include "shell/settings/setting_rows.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/models_catalogue.hpp"

namespace shell::settings {
namespace {

enum class ModelState { NotAvailable, NotDownloaded, Downloaded, Downloading };

bool every_file_present(const std::filesystem::path& folder, const models::Model& model) {
    return std::ranges::all_of(
        models::files_for_this_computer(model.file),
        [&](const models::ModelFile* file) { return models::file_present(folder, model, *file); });
}

const ml::Downloading* running_download(gui::App& app, std::string_view id) {
    const ml::ModelsState* state = ml::find_models_state(app);
    if (state == nullptr) return nullptr;
    auto found = state->downloads.find(id);
    if (found == state->downloads.end()) return nullptr;
    return std::get_if<ml::Downloading>(&found->second);
}

ModelState state_of(const models::Model& model, const std::optional<std::filesystem::path>& folder,
                    const std::vector<models::Model>& catalogue, gui::App& app) {
    ModelState state = ModelState::NotAvailable;
    if (folder && models::available_here(model, catalogue))
        state = every_file_present(*folder, model) ? ModelState::Downloaded : ModelState::NotDownloaded;
    // A running download shows whatever the files say.
    if (running_download(app, model.id)) state = ModelState::Downloading;
    return state;
}

// A downloaded model keeps the model it needs.
bool needed_by_a_downloaded_model(const models::Model& model, const std::filesystem::path& folder,
                                  const std::vector<models::Model>& catalogue) {
    auto user = std::ranges::find_if(catalogue, [&](const models::Model& m) { return m.needs == model.id; });
    return user != catalogue.end() && models::available_here(*user, catalogue) &&
           every_file_present(folder, *user);
}

std::uint64_t size_here(const models::Model& model) {
    std::uint64_t total = 0;
    for (const models::ModelFile* file : models::files_for_this_computer(model.file)) total += file->size;
    return total;
}

using Action = void (*)(std::string_view, gui::App&);

gui::AnyElement model_button(std::string id, std::string_view label, std::string model, Action action,
                             bool disabled = false) {
    return gui_kit::button(std::move(id))
        .label(std::string(label))
        .style(gui_kit::ButtonStyle::Outlined)
        .disabled(disabled)
        .on_click([model = std::move(model), action](gui::Window&, gui::App& app) { action(model, app); })
        .into_element();
}

gui::AnyElement model_row(const models::Model& model, const std::optional<std::filesystem::path>& folder,
                          const std::vector<models::Model>& catalogue, gui::App& app) {
    const auto& t = texts::current_texts<texts::ModelsCatalogue>();
    const std::string size = model_size_text(size_here(model));
    std::string status;
    gui::AnyElement control = gui::div().into_element();
    switch (state_of(model, folder, catalogue, app)) {
        case ModelState::Downloading: {
            const float progress = running_download(app, model.id)->progress;
            status =
                texts::fill_placeholders(t.downloading, {{"n", fmt::format("{:.0f}", progress * 100.0f)}});
            control = model_button("model-cancel-" + model.id, t.cancel_button, model.id,
                                   &ml::cancel_model_download);
            break;
        }
        case ModelState::NotAvailable:
            status = std::string(t.not_available);
            break;
        case ModelState::NotDownloaded:
            status = texts::fill_placeholders(t.not_downloaded, {{"size", size}});
            control = model_button("model-download-" + model.id, t.download_button, model.id,
                                   &ml::start_model_download);
            break;
        case ModelState::Downloaded:
            status = texts::fill_placeholders(t.downloaded, {{"size", size}});
            control = model_button(
                "model-delete-" + model.id, t.delete_button, model.id,
                [](std::string_view id, gui::App& app) { ml::delete_model(id, app); },
                needed_by_a_downloaded_model(model, *folder, catalogue));
            break;
    }
    const ml::ModelTexts names = ml::model_texts(model.id);
    return setting_row(app, std::string(names.name), std::string(names.description) + " " + status,
                       std::move(control));
}

}  // namespace

std::string model_size_text(std::uint64_t bytes) {
    const auto& t = texts::current_texts<texts::ModelsCatalogue>();
    if (bytes >= 1'000'000'000) {
        std::string number = fmt::format("{:.1f}", static_cast<double>(bytes) / 1e9);
        if (texts::current_language() != texts::Language::English) std::ranges::replace(number, '.', ',');
        return texts::fill_placeholders(t.size_gigabytes, {{"n", number}});
    }
    const std::uint64_t megabytes = std::max<std::uint64_t>(1, (bytes + 500'000) / 1'000'000);
    return texts::fill_placeholders(t.size_megabytes, {{"n", std::to_string(megabytes)}});
}

std::vector<gui::AnyElement> render_models_page(gui::Window&, gui::App& app) {
    const auto& catalogue = models::model_catalogue().model;
    const auto folder = ml::models_folder();
    const auto listed = ml::wanted_models(app);
    std::vector<gui::AnyElement> rows;
    for (const models::Model* model : listed) rows.push_back(model_row(*model, folder, catalogue, app));
    std::vector<gui::AnyElement> cards;
    cards.push_back(settings_section(app, std::move(rows)));
    const bool speech = std::ranges::any_of(
        listed, [](const models::Model* model) { return model->kind == models::ModelKind::Speech; });
    if (speech) {
        const auto& t = texts::current_texts<texts::ModelsCatalogue>();
        std::vector<gui::AnyElement> gpu;
        gpu.push_back(setting_row(app, std::string(t.gpu_title), std::string(t.gpu_description),
                                  gui_kit::switch_toggle("models-gpu", ml::gpu_enabled(app), "",
                                                         [](bool on, gui::Window& window, gui::App& app) {
                                                             ml::set_gpu_enabled(on, &window, app);
                                                         })));
        cards.push_back(settings_section(app, std::move(gpu)));
    }
    return cards;
}

}  // namespace shell::settings
