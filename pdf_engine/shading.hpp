#pragma once

#include <cstdint>
#include <vector>

#include "pdf_engine/pdf_content.hpp"

namespace pdf_engine {

class PdfObjectWriter;

// A gradient stop brought to the components of the shading's colour space.
struct ShadingStop {
    float offset = 0;
    std::vector<float> components;
};

// The device components of a stop colour, each clamped to 0..1 (not finite gives 0).
std::vector<float> stop_components(const PdfColor& color);

// Stops by offset, stable: equal offsets keep their order.
void sort_stops(std::vector<ShadingStop>& stops);

// Writes the shading pattern of `shading` under `number`, with one interpolation function per pair of
// neighbouring stops and a stitching function, numbered from the writer's counter.
void write_shading(PdfObjectWriter& writer, const ShadingRecord& shading, std::int32_t number);

}  // namespace pdf_engine
