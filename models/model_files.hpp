#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "models/model_records.hpp"

namespace models {

// The files of a model that belong on this computer: no platform, or exactly this one's.
std::vector<const ModelFile*> files_for_this_computer(const std::vector<ModelFile>& files);

// Whether the model, and the model it needs, each have a file for this computer.
bool available_here(const Model& model, std::span<const Model> catalogue);

// Whether the installed file is a regular file (links followed) of the catalogue's size.
bool file_present(const std::filesystem::path& models_folder, const Model& model, const ModelFile& file);

// models folder / name / version.
std::filesystem::path model_version_folder(const std::filesystem::path& models_folder, const Model& model);

}  // namespace models
