#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <vector>

#include "color_management/color_context.hpp"
#include "layout/model/color.hpp"

namespace color_management {

enum class RenderingIntent : std::uint8_t {
    Perceptual = 0,
    RelativeColorimetric = 1,
    Saturation = 2,
    AbsoluteColorimetric = 3,
};

// An engine transform over 32-bit floats; shared by threads (made without the engine's cache).
class EngineTransform {
  public:
    EngineTransform(void* handle, ChannelKind in, ChannelKind out) : handle_(handle), in_(in), out_(out) {}
    ~EngineTransform();
    EngineTransform(const EngineTransform&) = delete;
    EngineTransform& operator=(const EngineTransform&) = delete;
    // Runs over `count` colours; CMYK values run 0..1 on both sides.
    void run(const float* in, float* out, std::size_t count) const;
    ChannelKind input() const { return in_; }
    ChannelKind output() const { return out_; }

  private:
    void* handle_;
    ChannelKind in_;
    ChannelKind out_;
};

using TransformPtr = std::shared_ptr<const EngineTransform>;

// Per channel v·scale + offset in PCS XYZ.
struct XyzScale {
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::array<float, 3> offset{0.0f, 0.0f, 0.0f};
    bool is_identity(float scale_tolerance = 0.0f, float offset_tolerance = 0.0f) const;
    friend bool operator==(const XyzScale&, const XyzScale&) = default;
};

// A context's way into and out of the PCS for one intent.
struct PcsTransform {
    ContextKind kind = ContextKind::IccProfile;
    TransformPtr into_pcs;
    TransformPtr from_pcs;
    ChannelKind channels = ChannelKind::Rgb;
};

inline constexpr std::uint8_t kNoWhitePreservation = 255;

struct DirectConversion {
    TransformPtr transform;
    std::uint64_t source_channels = 0;
    std::uint64_t destination_channels = 0;
    std::uint8_t source_extra = 0;
    std::uint8_t destination_extra = 0;
    std::uint8_t white_preservation = kNoWhitePreservation;
};

struct StagedConversion {
    PcsTransform source;
    PcsTransform destination;
    XyzScale scale;
    std::uint64_t source_channels = 0;
    std::uint64_t destination_channels = 0;
    std::uint8_t source_extra = 0;
    std::uint8_t destination_extra = 0;
    std::uint8_t white_preservation = kNoWhitePreservation;
};

struct ConversionCache;

// The source contexts of document colours, with intent, compensation and a shared cache of prepared
// conversions. Copies share the cache.
struct ColorConverter {
    ContextPtr rgb;
    ContextPtr cmyk;  // none: the default CMYK context, read when a CMYK colour first needs it
    ContextPtr gray;
    ContextPtr lab;
    std::shared_ptr<ConversionCache> cache;
    bool black_point_compensation = true;
    RenderingIntent intent = RenderingIntent::RelativeColorimetric;
};

ColorConverter new_color_converter(ContextPtr rgb, ContextPtr cmyk, ContextPtr gray);
ColorConverter default_color_converter();
// The converter's CMYK context, the default one (or the generic model without it) when it has none.
const ContextPtr& cmyk_context(const ColorConverter& converter);

// Entries in the converter's cache; for tests of its bound.
std::size_t cached_conversions(const ColorConverter& converter);
// How the conversion between the two contexts was last prepared: true for one engine transform.
std::optional<bool> cached_is_direct(const ColorConverter& converter, const ColorContext& source,
                                     const ColorContext& destination);

std::expected<std::vector<float>, ColorError> convert_color(const ColorConverter& converter,
                                                            const layout::model::Color& color,
                                                            const ColorContext& destination);

struct Rgb8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// value × 255 rounded half away from zero, clamped to 0..255; NaN gives 0.
std::uint8_t to_channel8(float value);

std::expected<Rgb8, ColorError> convert_color_rgb8(const ColorConverter& converter,
                                                   const layout::model::Color& color,
                                                   const ColorContext& destination);

std::expected<float, ColorError> context_black_point(const ColorContext& context, RenderingIntent intent);
XyzScale black_point_scale(float source_black, float destination_black);
std::expected<XyzScale, ColorError> pair_xyz_scale(const ColorContext& source,
                                                   const ColorContext& destination, bool compensation,
                                                   RenderingIntent intent);
std::expected<PcsTransform, ColorError> pcs_transforms(const ColorContext& context, RenderingIntent intent,
                                                       bool want_into, bool want_out);

// Colours handled: the smaller of what input and output hold.
std::expected<void, ColorError> to_pcs(const PcsTransform& transform, std::span<const float> device,
                                       std::span<float> xyz);
std::expected<void, ColorError> from_pcs(const PcsTransform& transform, std::span<float> xyz,
                                         std::span<float> device);
void apply_xyz_scale(const XyzScale& scale, std::span<float> xyz);

// The source values of a document colour (a spot's tint applied to its alternate) and their model.
struct DeviceColor {
    ChannelKind channels = ChannelKind::Rgb;
    std::array<float, 4> values{};
};
DeviceColor device_values(const layout::model::Color& color);

}  // namespace color_management
