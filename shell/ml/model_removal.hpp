#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "gui/app.hpp"

namespace shell::ml {

// Asks the model's running download to stop; without one nothing happens.
void cancel_model_download(std::string_view id, gui::App& app);

// Removes the model's folder with every version in it, links removed and never followed; a failure
// other than a missing folder is logged. The windows redraw in every case.
void delete_model(std::string_view id, gui::App& app);

// Removes a folder and what it holds; the error when that failed.
using FolderRemover = std::function<std::error_code(const std::filesystem::path&)>;
void delete_model(std::string_view id, gui::App& app, const FolderRemover& remove);

}  // namespace shell::ml
