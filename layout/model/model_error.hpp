#pragma once

#include <cstdint>
#include <string_view>

namespace layout::model {

// The one error of the model's operations on pages, templates, frames and stories.
enum class ModelError : std::uint8_t {
    NeedsOnePage = 0,
    NoSuchPage = 1,
    NoSuchItem = 2,
    NoSuchStory = 3,
    NoSuchTemplate = 4,
    PageLimit = 5,
    TemplateToPage = 6,
    TemplateTextAddsPages = 7,
    NoPicture = 8,
    PathTextFlow = 9,
};

// The display sentence: lowercase, no full stop, for callers to put into sentences of their own.
std::string_view model_error_text(ModelError error);
inline std::string_view to_string(ModelError error) {
    return model_error_text(error);
}

// The error of exporting a document as PDF: 0 to 4 are the PDF engine's own, 5 and 6 the export's.
enum class ExportError : std::uint8_t {
    NoPages = 0,
    TooManyPages = 1,
    FontNotEmbedded = 2,
    PdfxNeedsCmykProfile = 3,
    PdfxNeedsCreationDate = 4,
    ProfileNotCmykFile = 5,
    PictureNotConverted = 6,
};

std::string_view export_error_text(ExportError error);
inline std::string_view to_string(ExportError error) {
    return export_error_text(error);
}

// The error of opening or writing an IDML file.
enum class IdmlFileError : std::uint8_t {
    NotIdml = 0,
    TooLarge = 1,
    WriteFailed = 2,
};

std::string_view idml_error_text(IdmlFileError error);
inline std::string_view to_string(IdmlFileError error) {
    return idml_error_text(error);
}

}  // namespace layout::model
