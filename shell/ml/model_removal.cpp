#include "shell/ml/model_removal.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/log.hpp"
#include "models/model_catalogue.hpp"
#include "models/model_error.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/models_state.hpp"

namespace shell::ml {
namespace {

std::error_code remove_folder(const std::filesystem::path& folder) {
    std::error_code error;
    // remove_all takes links themselves away, never what they point to.
    std::filesystem::remove_all(folder, error);
    return error;
}

}  // namespace

void cancel_model_download(std::string_view id, gui::App& app) {
    const ModelsState* state = find_models_state(app);
    if (state == nullptr) return;
    auto found = state->cancel_handles.find(id);
    if (found == state->cancel_handles.end()) return;
    const CancelHandle handle = found->second;
    (*handle)();
}

void delete_model(std::string_view id, gui::App& app) {
    delete_model(id, app, remove_folder);
}

void delete_model(std::string_view id, gui::App& app, const FolderRemover& remove) {
    const auto folder = models_folder();
    const auto& catalogue = models::model_catalogue().model;
    auto model = std::ranges::find(catalogue, id, &models::Model::id);
    if (folder && model != catalogue.end()) {
        const std::error_code error = remove(*folder / model->name);
        if (error && error != std::errc::no_such_file_or_directory) {
            base::log(base::LogLevel::Warn, "shell::ml",
                      fmt::format("a model could not be deleted: {}",
                                  models::ModelError(models::ModelError::Io{error.message()}).to_string()));
        }
    }
    app.refresh_windows();
}

}  // namespace shell::ml
