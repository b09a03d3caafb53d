#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/model/document.hpp"
#include "quirel_app/ai/tool_args.hpp"

// What the approval dialog says a change will do, in the interface language: pages by their labels,
// styles by the names the user sees.
namespace quirel_app::ai {

struct ApprovalTexts {
    std::string summary;
    std::vector<std::string> changes;
    std::vector<std::string> preview;
};

// `story` is the one the frame shows, whose text a replacement takes out in every frame.
ApprovalTexts place_text_texts(const PlaceTextArgs& args, const layout::model::ParagraphStyle& style,
                               std::size_t paragraphs, const layout::model::Story& story);
ApprovalTexts style_texts(std::uint64_t story, std::uint64_t first, std::uint64_t last,
                          const layout::model::ParagraphStyle& style);
ApprovalTexts insert_pages_texts(const layout::model::Document& document, std::optional<std::size_t> after,
                                 std::uint64_t count, const layout::model::Master* page_template);
ApprovalTexts delete_pages_texts(const layout::model::Document& document, std::span<const std::size_t> pages);
ApprovalTexts template_texts(const layout::model::Document& document, std::span<const std::size_t> pages,
                             const layout::model::Master* page_template);
ApprovalTexts replace_texts(const ReplaceArgs& args, std::size_t matches);
ApprovalTexts export_texts(ExportPreset preset);

}  // namespace quirel_app::ai
