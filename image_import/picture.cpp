#include "image_import/picture.hpp"

#include <fmt/core.h>

namespace image_import {

unsigned colour_channels(ColourModel model) {
    switch (model) {
        case ColourModel::Gray:
            return 1;
        case ColourModel::Rgb:
            return 3;
        case ColourModel::Cmyk:
            return 4;
        case ColourModel::Lab:
            return 3;
    }
    return 3;
}

std::size_t sample_count(const SampleBuffer& samples) {
    return std::visit([](const auto& buffer) { return buffer.size(); }, samples);
}

std::string PictureError::to_string() const {
    switch (kind_) {
        case Kind::Unreadable:
            return "the picture's format or one of its features is not supported";
        case Kind::Message:
        case Kind::Encode:
            return text_;
        case Kind::Platform:
            return fmt::format("the {} picture could not be decoded", text_);
    }
    return text_;
}

}  // namespace image_import
