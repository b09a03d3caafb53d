#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "layout/model/document.hpp"
#include "pdf_engine/engine.hpp"
#include "quirel_app/editor/export/export_request.hpp"

namespace quirel_app::editor {

inline constexpr std::uint32_t lowest_picture_resolution = 36;
inline constexpr std::uint32_t highest_picture_resolution = 1200;

// One path per page: the target itself for one page, else "{stem}-{label}.{extension}" in the
// target's folder, every character of the label that is neither alphabetic nor numeric made "-".
std::vector<std::filesystem::path> picture_paths(const std::filesystem::path& target,
                                                 std::string_view extension,
                                                 const layout::model::Document& document,
                                                 const std::vector<std::size_t>& pages);

// The picture kinds' branch of the export: the pages go through an in-memory PDF that the engine
// renders to one file per page, so pictures look exactly like the PDF.
ExportOutcome export_pictures(const ExportInput& input,
                              pdf_engine::Engine& engine = pdf_engine::Engine::process());

}  // namespace quirel_app::editor
