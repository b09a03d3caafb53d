#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "doc_format/content.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace quirel_app::editor::extras {

// The package's own names, in the interface language at the time of packaging.
struct PackageNames {
    std::string pictures_folder;  // "Pictures"
    std::string picture_word;     // "Picture"
    std::string font_list;        // "Fonts.txt"
    std::string font_list_header;
};

PackageNames current_package_names();

struct PackageInput {
    doc_format::DocumentContent content;
    layout::model::Document document;
    std::vector<layout::compose::ComposedStory> frames;
    std::string title;             // the stem and ".pdf": the PDF's fallback title
    std::filesystem::path folder;  // the package folder, as chosen
    std::string stem;
    PackageNames names = current_package_names();
};

struct PackageDone {
    std::vector<std::string> fonts;
    std::size_t pictures = 0;
};
struct PackageFailed {
    std::string message;
};

using PackageOutcome = std::variant<PackageDone, PackageFailed>;

// "Picture-001.jpg": the word, the number of at least three digits and the extension.
std::string package_picture_name(std::string_view word, std::size_t number, std::string_view extension);

// Writes the document file, its home PDF, its pictures and its font list into the folder. The first
// failure ends the job with its text; what was written before stays.
PackageOutcome package_job(PackageInput input);

}  // namespace quirel_app::editor::extras
