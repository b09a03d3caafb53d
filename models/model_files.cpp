#include "models/model_files.hpp"

#include <algorithm>
#include <system_error>

#include "platform/product_constants.hpp"

namespace models {

std::vector<const ModelFile*> files_for_this_computer(const std::vector<ModelFile>& files) {
    std::vector<const ModelFile*> here;
    for (const ModelFile& file : files) {
        if (!file.platform || *file.platform == platform::platform_target) here.push_back(&file);
    }
    return here;
}

bool available_here(const Model& model, std::span<const Model> catalogue) {
    if (files_for_this_computer(model.file).empty()) return false;
    if (!model.needs) return true;
    auto needed = std::ranges::find(catalogue, *model.needs, &Model::id);
    return needed != catalogue.end() && !files_for_this_computer(needed->file).empty();
}

std::filesystem::path model_version_folder(const std::filesystem::path& models_folder, const Model& model) {
    return models_folder / model.name / model.version;
}

bool file_present(const std::filesystem::path& models_folder, const Model& model, const ModelFile& file) {
    std::error_code error;
    const auto path = model_version_folder(models_folder, model) / file.name;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size == file.size;
}

}  // namespace models
