#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace shell::ml {

// models folder / ".partial".
std::filesystem::path part_folder(const std::filesystem::path& models_folder);

// "{name}-{version}-{file}.{pid}.part" in the part folder, with this process's id.
std::filesystem::path part_file(const std::filesystem::path& models_folder, const std::string& model_name,
                                const std::string& version, const std::string& file_name);

// Held while one job fetches into a part file: two jobs needing one model never write the same
// file at once. Process-wide, one lock per path.
std::unique_lock<std::mutex> lock_part_file(const std::filesystem::path& path);

// Removes the part files whose process id names no running process: what a stopped program left.
void remove_orphaned_part_files(const std::filesystem::path& part_folder);

}  // namespace shell::ml
