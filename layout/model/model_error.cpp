#include "layout/model/model_error.hpp"

#include "base/fatal.hpp"

namespace layout::model {
namespace {

// The PDF engine's texts for its own export errors; kept here so that the model need not depend on it.
std::string_view pdf_export_error_text(std::uint8_t value) {
    switch (value) {
        case 0:
            return "the document has no pages";
        case 1:
            return "the document has too many pages";
        case 2:
            return "a font could not be embedded";
        case 3:
            return "PDF/X needs a CMYK output profile";
        case 4:
            return "PDF/X needs the date the file was made";
    }
    base::fatal("export error values are 0 to 6");
}

}  // namespace

std::string_view model_error_text(ModelError error) {
    switch (error) {
        case ModelError::NeedsOnePage:
            return "a document needs at least one page";
        case ModelError::NoSuchPage:
            return "there is no such page";
        case ModelError::NoSuchItem:
            return "there is no such item";
        case ModelError::NoSuchStory:
            return "there is no such story";
        case ModelError::NoSuchTemplate:
            return "there is no such page template";
        case ModelError::PageLimit:
            return "the page limit is reached";
        case ModelError::TemplateToPage:
            return "a frame on a page template cannot be threaded to a frame on a page";
        case ModelError::TemplateTextAddsPages:
            return "text on a page template cannot add pages";
        case ModelError::NoPicture:
            return "the frame holds no picture";
        case ModelError::PathTextFlow:
            return "text on a path cannot flow on to another frame";
    }
    base::fatal("model error values are 0 to 9");
}

std::string_view export_error_text(ExportError error) {
    switch (error) {
        case ExportError::ProfileNotCmykFile:
            return "the output profile is not a CMYK profile from a file";
        case ExportError::PictureNotConverted:
            return "a picture could not be converted to the output profile's colours";
        default:
            return pdf_export_error_text(static_cast<std::uint8_t>(error));
    }
}

std::string_view idml_error_text(IdmlFileError error) {
    switch (error) {
        case IdmlFileError::NotIdml:
            return "the file is not an IDML file or is damaged";
        case IdmlFileError::TooLarge:
            return "the file is too large to open";
        case IdmlFileError::WriteFailed:
            return "the IDML file could not be written";
    }
    base::fatal("IDML file error values are 0 to 2");
}

}  // namespace layout::model
