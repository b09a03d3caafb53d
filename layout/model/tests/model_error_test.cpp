#include "layout/model/model_error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace layout::model {
namespace {

TEST(ModelErrors, DisplayTexts) {
    const std::pair<ModelError, const char*> model[] = {
        {ModelError::NeedsOnePage, "a document needs at least one page"},
        {ModelError::NoSuchPage, "there is no such page"},
        {ModelError::NoSuchItem, "there is no such item"},
        {ModelError::NoSuchStory, "there is no such story"},
        {ModelError::NoSuchTemplate, "there is no such page template"},
        {ModelError::PageLimit, "the page limit is reached"},
        {ModelError::TemplateToPage, "a frame on a page template cannot be threaded to a frame on a page"},
        {ModelError::TemplateTextAddsPages, "text on a page template cannot add pages"},
        {ModelError::NoPicture, "the frame holds no picture"},
        {ModelError::PathTextFlow, "text on a path cannot flow on to another frame"},
    };
    for (std::size_t i = 0; i < std::size(model); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(model[i].first), i);
        EXPECT_EQ(to_string(model[i].first), model[i].second);
    }
    EXPECT_EQ(to_string(ExportError::PdfxNeedsCmykProfile), "PDF/X needs a CMYK output profile");
    EXPECT_EQ(to_string(ExportError::ProfileNotCmykFile),
              "the output profile is not a CMYK profile from a file");
    EXPECT_EQ(to_string(ExportError::PictureNotConverted),
              "a picture could not be converted to the output profile's colours");
    EXPECT_EQ(to_string(IdmlFileError::TooLarge), "the file is too large to open");
}

}  // namespace
}  // namespace layout::model
