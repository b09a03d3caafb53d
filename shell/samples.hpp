#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/regular_file.hpp"
#include "gui/app.hpp"
#include "shell/app_content.hpp"

namespace shell {

struct SampleError {
    enum class Kind { NoFileName, NoCompanionName, NoFreeName, Io };
    Kind kind = Kind::Io;
    std::error_code io;
    std::string to_string() const;
};

// The data folder's "samples".
std::optional<std::filesystem::path> samples_dir();

// Writes the sample into `folder` (made when missing) under the first free name: "Autumn
// flyer.qrld", then "Autumn flyer 2.qrld" up to 999; a sample with companions gets a folder of its
// own. The path to open.
std::expected<std::filesystem::path, SampleError> write_sample_copy(const SampleEntry& entry,
                                                                    const std::filesystem::path& folder);

// Copies the sample into the samples folder and opens the copy; a failure is logged and shown as
// a toast. Nothing happens without a home folder.
void copy_sample(const SampleEntry& entry, gui::WindowId target, gui::App& app);
// The sample of the application's content with this id, copied and opened.
void open_sample(std::string_view id, gui::WindowId target, gui::App& app);

// The "thumbnail.png" of a document file, read within the opening limits; none when the bytes are
// not such a file or it has none.
std::optional<std::vector<std::uint8_t>> sample_thumbnail(std::span<const std::uint8_t> document);
// The same of an open document file, read a piece at a time: one cut short meanwhile has none.
std::optional<std::vector<std::uint8_t>> file_thumbnail(base::RegularFile document);

}  // namespace shell
