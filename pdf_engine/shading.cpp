#include "pdf_engine/shading.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "pdf_engine/pdf_object_writer.hpp"

namespace pdf_engine {

namespace {

float unit(float value) {
    if (!std::isfinite(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// The total order of 32-bit floats, as a key that compares like integers.
std::int32_t total_order_key(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}

std::vector<float> to_components(std::vector<float> from, std::size_t count) {
    if (from.size() == count) return from;
    if (from.size() == 1 && count == 3) return {from[0], from[0], from[0]};
    if (from.size() == 1 && count == 4) return {0, 0, 0, 1 - from[0]};
    if (from.size() == 3 && count == 4) {
        const float k = 1 - std::max({from[0], from[1], from[2]});
        const float d = std::max(1 - k, 0.000001f);
        return {(1 - from[0] - k) / d, (1 - from[1] - k) / d, (1 - from[2] - k) / d, k};
    }
    return std::vector<float>(count, 0.0f);
}

void write_components(PdfObjectWriter& writer, const std::vector<float>& components) {
    writer.begin_array();
    for (float c : components) writer.number(c);
    writer.end_array();
}

}  // namespace

std::vector<float> stop_components(const PdfColor& color) {
    if (const auto* gray = std::get_if<GrayColor>(&color)) return {unit(gray->value)};
    if (const auto* rgb = std::get_if<RgbColor>(&color)) return {unit(rgb->r), unit(rgb->g), unit(rgb->b)};
    if (const auto* cmyk = std::get_if<CmykColor>(&color))
        return {unit(cmyk->c), unit(cmyk->m), unit(cmyk->y), unit(cmyk->k)};
    if (const auto* spot = std::get_if<SpotColor>(&color)) {
        const auto& a = spot->alternate;
        return {unit(a.c * spot->tint), unit(a.m * spot->tint), unit(a.y * spot->tint),
                unit(a.k * spot->tint)};
    }
    return {1, 1, 1, 1};
}

void sort_stops(std::vector<ShadingStop>& stops) {
    std::stable_sort(stops.begin(), stops.end(), [](const ShadingStop& a, const ShadingStop& b) {
        return total_order_key(a.offset) < total_order_key(b.offset);
    });
}

void write_shading(PdfObjectWriter& writer, const ShadingRecord& shading, std::int32_t number) {
    std::size_t count = 0;
    std::vector<ShadingStop> stops;
    stops.reserve(shading.stops.size());
    for (const GradientStop& stop : shading.stops) {
        stops.push_back({unit(stop.offset), stop_components(stop.color)});
        count = std::max(count, stops.back().components.size());
    }
    if (stops.empty()) {
        stops = {{0, {0}}, {1, {0}}};
        count = 1;
    }
    for (ShadingStop& stop : stops) stop.components = to_components(std::move(stop.components), count);
    sort_stops(stops);
    // The content writer makes a record only for two stops or more; one is painted as both ends.
    if (stops.size() == 1) stops.push_back(stops.front());

    std::vector<std::int32_t> functions;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        functions.push_back(writer.allocate());
        writer.begin_object(functions.back()).begin_dict();
        writer.key("FunctionType").integer(2);
        writer.key("Domain").begin_array().integer(0).integer(1).end_array();
        writer.key("C0");
        write_components(writer, stops[i].components);
        writer.key("C1");
        write_components(writer, stops[i + 1].components);
        writer.key("N").integer(1);
        writer.end_dict().end_object();
    }
    const std::int32_t stitching = writer.allocate();
    writer.begin_object(stitching).begin_dict();
    writer.key("FunctionType").integer(3);
    writer.key("Domain").begin_array().integer(0).integer(1).end_array();
    writer.key("Functions").begin_array();
    for (std::int32_t f : functions) writer.reference(f);
    writer.end_array();
    writer.key("Bounds").begin_array();
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) writer.number(stops[i].offset);
    writer.end_array();
    writer.key("Encode").begin_array();
    for (std::size_t i = 0; i < functions.size(); ++i) writer.integer(0).integer(1);
    writer.end_array();
    writer.end_dict().end_object();

    const bool linear = shading.kind == ShadingKind::Linear;
    writer.begin_object(number).begin_dict();
    writer.key("Type").name("Pattern");
    writer.key("PatternType").integer(2);
    writer.key("Shading").begin_dict();
    writer.key("ShadingType").integer(linear ? 2 : 3);
    writer.key("ColorSpace").name(count == 1 ? "DeviceGray" : count == 4 ? "DeviceCMYK" : "DeviceRGB");
    writer.key("Function").reference(stitching);
    writer.key("Coords").begin_array();
    for (std::size_t i = 0; i < (linear ? 4u : 6u); ++i) writer.number(shading.coords[i]);
    writer.end_array();
    writer.key("Extend").begin_array().boolean(true).boolean(true).end_array();
    writer.end_dict();
    if (shading.matrix != std::array<float, 6>{1, 0, 0, 1, 0, 0}) {
        writer.key("Matrix").begin_array();
        for (float value : shading.matrix) writer.number(value);
        writer.end_array();
    }
    writer.end_dict().end_object();
}

}  // namespace pdf_engine
