#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor {

enum class ExportKind : std::uint8_t {
    home = 0,
    print_shop = 1,
    screen = 2,
    png = 3,
    jpeg = 4,
    idml = 5,
    epub = 6
};

// The extension a file of the kind carries, without its dot.
std::string_view kind_extension(ExportKind kind);

// What a caller asks to export; only read by the task and the job.
struct ExportRequest {
    std::vector<std::uint64_t> pages;  // in order; empty: every page
    std::uint32_t resolution = 150;    // dots per inch, the picture kinds only
    bool bleed = false;
    bool marks = false;
    bool spreads = false;
    bool transparent = false;  // PNG only
    ExportKind kind = ExportKind::home;
};

// What the job owns: a copy of the current step with its text variables filled in, its composition with
// the running headers and cross-reference targets it was made with, the request and the target after the
// extension step.
struct ExportInput {
    layout::model::Document document;
    std::vector<layout::compose::ComposedStory> frames;
    layout::compose::VariableValues variables;
    layout::compose::CompositionJob job;  // the name and date the frames were composed with
    ExportRequest request;
    std::filesystem::path target;
};

struct ExportWritten {
    std::vector<std::filesystem::path> paths;  // the target alone, or one per page for pictures
};
struct ExportFailed {
    std::string message;
};
struct NoCmykProfile {};

using ExportOutcome = std::variant<ExportWritten, ExportFailed, NoCmykProfile>;

}  // namespace quirel_app::editor
