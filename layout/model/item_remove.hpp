#pragma once

#include <span>

#include "layout/model/document.hpp"

namespace layout::model {

// Takes the listed items (a listed group with all its children) out of pages and templates, drops their text
// frames from the stories' frame lists, deletes the stories left without a frame and refreshes group bounds.
void remove_items(Document& document, std::span<const Id> ids);

}  // namespace layout::model
