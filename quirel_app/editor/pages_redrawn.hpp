#pragma once

#include <memory>
#include <span>

#include "layout/model/document.hpp"
#include "quirel_app/editor/step_layout.hpp"

namespace quirel_app::editor {

// `previous` for a document that differs from its own only on `pages`, and only in what no story's
// composition reads: the composition stands and those pages are drawn anew. Not for a shown template.
StepLayout with_pages_redrawn(const StepLayout& previous,
                              std::shared_ptr<const layout::model::Document> document,
                              std::span<const std::size_t> pages);

}  // namespace quirel_app::editor
