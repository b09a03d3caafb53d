#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

#include "layout/model/item.hpp"

namespace layout::idml {

// The FrameFittingOption of a picture frame that fits its picture, so the fit holds when the frame is
// resized; empty for a picture placed by hand.
std::string idml_frame_fitting(layout::model::ImageFit fit);

// The fit a frame element's fitting option keeps, none when it keeps none.
std::optional<layout::model::ImageFit> read_idml_frame_fitting(pugi::xml_node element);

}  // namespace layout::idml
