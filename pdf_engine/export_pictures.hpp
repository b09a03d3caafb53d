#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"

namespace pdf_engine {

// Checks that each page of an exported PDF of the whole document draws as many pictures as the page
// shows, placed on it, from its templates or in its text, those on layers that do not print left out.
// Nothing when it does, else the sentence naming the first page short of its pictures.
std::optional<std::string> check_pdf_pictures(const layout::model::Document& document,
                                              const std::vector<layout::compose::ComposedStory>& composition,
                                              std::string_view pdf);

}  // namespace pdf_engine
