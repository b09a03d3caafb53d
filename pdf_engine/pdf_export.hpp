#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "color_management/color_context.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "layout/model/model_error.hpp"
#include "layout/scene/scene.hpp"
#include "pdf_engine/pdf_date.hpp"

namespace pdf_engine {

// PDF/X: the printing condition's name (empty: the profile's own) and the CMYK context of a profile file.
struct OutputProfile {
    std::string condition;
    color_management::ContextPtr context;
};

// No conversion; conversion to a CMYK context; or PDF/X with an embedded output profile.
using OutputIntent = std::variant<std::monostate, color_management::ContextPtr, OutputProfile>;

struct PdfOptions {
    std::vector<std::uint64_t> pages;  // empty: every page
    std::string creator;
    std::string fallback_title;  // for a document whose own title is blank
    OutputIntent output_intent;
    std::optional<PdfDate> creation_date;
    bool include_bleed = false;
    bool crop_marks = false;
    bool bookmarks = false;
    bool live_links = false;
    bool spreads = false;
};

// The bytes of a PDF file of the document's pages, drawn from its composition.
std::expected<std::string, layout::model::ExportError> export_pdf(
    const layout::model::Document& document, const std::vector<layout::compose::ComposedStory>& composition,
    PdfOptions options);

// One document's pages in a file made of several, each part's pages after the part before; links
// between a part's own pages point into its run.
struct PdfPart {
    const layout::model::Document* document = nullptr;
    const std::vector<layout::compose::ComposedStory>* composition = nullptr;
    std::vector<std::uint64_t> pages;  // empty: every page
    // An outline entry of its own at level 1 on its first page, its outline one level down (at most 4).
    std::optional<std::string> outline_title;
};

// The PDF of the parts' pages in order; `info` gives the title (the fallback's when blank), author
// and language. The options' page list is not used.
std::expected<std::string, layout::model::ExportError> export_pdf_parts(std::span<const PdfPart> parts,
                                                                        const layout::model::FileInfo& info,
                                                                        PdfOptions options);

// Moves one scene node (and everything in it) by `transform`.
void transform_scene_node(layout::scene::SceneNode& node, const geometry::Affine& transform);

// The output pages: each a list of page indices drawn side by side.
std::vector<std::vector<std::size_t>> export_spreads(const layout::model::Document& document,
                                                     const std::vector<std::uint64_t>& pages, bool spreads);

}  // namespace pdf_engine
