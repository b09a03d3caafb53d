#pragma once

#include <cstddef>

#include "doc_format/saved_gradient.hpp"
#include "layout/model/color.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/design/look_controls.hpp"

// The saved gradients of the object section: saving the shown gradient, and the chips that apply one
// (or, with Option, forget it).
namespace quirel_app::editor::design {

// "gradient-save": a gradient fill joins the list as "Gradient {n}" while fewer than 200 are saved.
Click on_gradient_save(gui::WeakEntity<Editor> editor, layout::model::Paint shown);
// "gradient-saved-{}": the items' fill becomes the saved paint; an Option click removes the entry.
Click on_saved_gradient_chip(gui::WeakEntity<Editor> editor, Ids ids, layout::model::Paint saved,
                             std::size_t index);

// Writes the list back under "gradientSwatches"; false (and nothing written) when it cannot be written.
bool store_saved_gradients(layout::model::Document& document, const std::vector<doc_format::Saved>& list);

}  // namespace quirel_app::editor::design
