#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf_engine/pdf_content.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/picture_prepare.hpp"

namespace pdf_engine {

// The object numbers of the document-wide resources, by their index in the matching list.
struct ResourceNumbers {
    std::vector<std::int32_t> fonts;
    std::vector<std::pair<std::int32_t, std::int32_t>> images;  // image, soft mask or 0
    std::vector<std::int32_t> graphics_states;
    std::vector<std::int32_t> separations;
    std::vector<std::int32_t> shadings;
    std::vector<std::int32_t> forms;
};

// The PDF name of a blend mode; "Normal" for numbers past the table.
std::string_view blend_mode_name(layout::model::BlendMode blend);

// A separation's colorant: the name's characters "!" to "~" but "#" and "/", at most 60; "Spot" and
// the index when none is left.
std::string colorant_name(std::string_view name, std::size_t index);

// The resource dictionary of one content stream, as the value of an opened "Resources" entry. Indices
// without a number are left out.
void write_resource_dict(PdfObjectWriter& writer, const ResourceUsage& usage, const ResourceNumbers& numbers);

void write_forms(PdfObjectWriter& writer, const std::vector<FormRecord>& forms,
                 const ResourceNumbers& numbers);
void write_graphics_states(PdfObjectWriter& writer, const std::vector<GraphicsStateKey>& keys,
                           const ResourceNumbers& numbers);
void write_separations(PdfObjectWriter& writer, const std::vector<SeparationRecord>& separations,
                       const ResourceNumbers& numbers);
// Every picture of the export, used or not, each followed by its soft mask.
void write_pictures(PdfObjectWriter& writer, const std::vector<PdfImage>& images,
                    const ResourceNumbers& numbers);

}  // namespace pdf_engine
