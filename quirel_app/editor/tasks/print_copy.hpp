#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

// The print copy: the document's PDF written off the main thread into a folder of its own inside
// "print-copies" of the user's private temporary folder, and removed once the print is handed on.
namespace quirel_app::editor::tasks {

inline constexpr std::string_view print_copies_name = "print-copies";
inline constexpr std::string_view no_place_for_print_copy = "no place for the print copy";
inline constexpr std::size_t print_copy_attempts = 100;
inline constexpr std::size_t cleaned_entries_limit = 1000;
inline constexpr std::chrono::seconds print_copy_lifetime{86'400};

// What the job owns: a copy of the current step's document, its composition for export, and the stem
// of the tab's name (the localized "Untitled" when it has none), which titles the PDF with ".pdf".
struct PrintCopyInputs {
    layout::model::Document document;
    std::vector<layout::compose::ComposedStory> composition;
    std::string stem;
};

// How a print's folder is named: process id, nanoseconds since the Unix epoch and a counter.
struct PrintCopyNames {
    std::function<std::uint64_t()> nanoseconds;
    std::function<std::uint64_t()> counter;
    long process_id = 0;
};

// The clock, the process-wide counter from 0 and this process's id.
PrintCopyNames print_copy_names();

// The written copy's path, or the reason it could not be written.
using PrintCopyResult = std::expected<std::filesystem::path, std::string>;

// The stem's letters and digits of any script, "-" and " " kept, anything else "_", at most 80
// characters; "print" when nothing but blanks is left.
std::string print_copy_safe_name(std::string_view stem);

// "print-copies" in the private temporary folder, made private (0700) when missing; a link in its
// place or another user's folder gives none.
std::expected<std::filesystem::path, std::string> print_copies_folder();

// Removes what lies in the folder (at most 1000 entries looked at) modified more than a day before
// `now`, by its own time: links are removed, never followed. Failures are skipped.
void clean_print_copies(const std::filesystem::path& copies, std::chrono::system_clock::time_point now);

// Writes the PDF as "{safe name}.pdf" (0600) in a new folder (0700) of "print-copies", after the clean-up.
PrintCopyResult store_print_copy(std::string_view pdf, std::string_view stem, const PrintCopyNames& names);

// The home PDF of every page, titled with the stem and ".pdf", stored as the print copy.
PrintCopyResult print_copy_job(const PrintCopyInputs& inputs, const PrintCopyNames& names);

// Removes the folder holding `path` when it lies directly in "print-copies" (compared component by
// component), not following a link; anything else is left alone. Errors are ignored.
void discard_print_copy(const std::filesystem::path& path);

}  // namespace quirel_app::editor::tasks
