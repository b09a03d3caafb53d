#include "color_management/color_convert.hpp"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <unordered_map>
#include <variant>

#include "base/try.hpp"

namespace color_management {

using layout::model::Color;

namespace {

struct ConversionKey {
    std::uint64_t source = 0;
    std::uint64_t destination = 0;
    RenderingIntent intent = RenderingIntent::RelativeColorimetric;
    bool compensation = true;
    friend bool operator==(const ConversionKey&, const ConversionKey&) = default;
};

struct KeyHash {
    std::uint64_t seed;
    std::size_t operator()(const ConversionKey& key) const {
        std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ull;
        const auto mix = [&h](std::uint64_t v) {
            h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        };
        mix(key.source);
        mix(key.destination);
        mix(static_cast<std::uint64_t>(key.intent));
        mix(key.compensation ? 1 : 0);
        return static_cast<std::size_t>(h);
    }
};

using Prepared = std::variant<DirectConversion, StagedConversion>;

std::uint64_t random_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

cmsUInt32Number engine_format(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Gray:
            return TYPE_GRAY_FLT;
        case ChannelKind::Cmyk:
            return TYPE_CMYK_FLT;
        case ChannelKind::Rgb:
        case ChannelKind::Lab:
            return TYPE_RGB_FLT;
    }
    return TYPE_RGB_FLT;
}

cmsUInt32Number engine_intent(RenderingIntent intent) {
    switch (intent) {
        case RenderingIntent::Perceptual:
            return INTENT_PERCEPTUAL;
        case RenderingIntent::Saturation:
            return INTENT_SATURATION;
        case RenderingIntent::RelativeColorimetric:
        case RenderingIntent::AbsoluteColorimetric:
            return INTENT_RELATIVE_COLORIMETRIC;
    }
    return INTENT_RELATIVE_COLORIMETRIC;
}

// No engine cache, so one transform serves several threads; high-resolution precalculation for accuracy.
constexpr cmsUInt32Number kTransformFlags = cmsFLAGS_NOCACHE | cmsFLAGS_HIGHRESPRECALC;

std::expected<TransformPtr, ColorError> make_transform(const Profile& from, ChannelKind in, const Profile& to,
                                                       ChannelKind out, RenderingIntent intent) {
    cmsHTRANSFORM handle = cmsCreateTransform(static_cast<cmsHPROFILE>(from.handle()), engine_format(in),
                                              static_cast<cmsHPROFILE>(to.handle()), engine_format(out),
                                              engine_intent(intent), kTransformFlags);
    if (!handle) return std::unexpected(ColorError(ColorError::Kind::TransformFailed));
    return std::make_shared<const EngineTransform>(handle, in, out);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool is_white(ChannelKind kind, std::span<const float> values) {
    switch (kind) {
        case ChannelKind::Gray:
            return values[0] >= 0.999999f;
        case ChannelKind::Rgb:
            return values[0] >= 0.999999f && values[1] >= 0.999999f && values[2] >= 0.999999f;
        case ChannelKind::Cmyk:
            return values[0] <= 0.000001f && values[1] <= 0.000001f && values[2] <= 0.000001f &&
                   values[3] <= 0.000001f;
        case ChannelKind::Lab:
            return false;
    }
    return false;
}

const ContextPtr& source_context(const ColorConverter& converter, ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Gray:
            return converter.gray;
        case ChannelKind::Cmyk:
            return cmyk_context(converter);
        case ChannelKind::Lab:
            return converter.lab;
        case ChannelKind::Rgb:
            return converter.rgb;
    }
    return converter.rgb;
}

std::expected<Prepared, ColorError> prepare(const ColorConverter& converter, const ColorContext& source,
                                            const ColorContext& destination) {
    const RenderingIntent intent = converter.intent;
    const bool absolute = intent == RenderingIntent::AbsoluteColorimetric;
    const std::uint8_t white =
        destination.channels == ChannelKind::Cmyk && !absolute && source.channels != ChannelKind::Lab
            ? static_cast<std::uint8_t>(source.channels)
            : kNoWhitePreservation;
    const std::uint64_t source_channels = channel_count(source.channels);
    const std::uint64_t destination_channels = channel_count(destination.channels);

    const bool both_icc =
        source.kind == ContextKind::IccProfile && destination.kind == ContextKind::IccProfile;
    if (both_icc && !absolute && source.channels != ChannelKind::Lab &&
        destination.channels != ChannelKind::Lab) {
        bool identity = true;
        if (converter.black_point_compensation) {
            auto scale = pair_xyz_scale(source, destination, true, intent);
            if (scale) identity = scale->is_identity(1e-6f, 1e-7f);
        }
        if (identity) {
            auto transform = make_transform(*source.profile, source.channels, *destination.profile,
                                            destination.channels, intent);
            if (transform) {
                return DirectConversion{*transform, source_channels, destination_channels, 0, 0, white};
            }
        }
    }
    BASE_TRY_INTO(into, pcs_transforms(source, intent, true, false));
    BASE_TRY_INTO(out, pcs_transforms(destination, intent, false, true));
    BASE_TRY_INTO(scale, pair_xyz_scale(source, destination, converter.black_point_compensation, intent));
    return StagedConversion{*into, *out, *scale, source_channels, destination_channels, 0, 0, white};
}

}  // namespace

struct ConversionCache {
    std::mutex lock;
    std::unordered_map<ConversionKey, std::shared_ptr<const Prepared>, KeyHash> entries{
        16, KeyHash{random_seed()}};
};

EngineTransform::~EngineTransform() {
    if (handle_) cmsDeleteTransform(static_cast<cmsHTRANSFORM>(handle_));
}

void EngineTransform::run(const float* in, float* out, std::size_t count) const {
    if (count == 0) return;
    const std::size_t in_channels = channel_count(in_);
    const std::size_t out_channels = channel_count(out_);
    std::vector<float> source(in, in + count * in_channels);
    // The engine's float CMYK runs 0..100.
    if (in_ == ChannelKind::Cmyk)
        for (float& v : source) v *= 100.0f;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(handle_), source.data(), out,
                   static_cast<cmsUInt32Number>(count));
    if (out_ == ChannelKind::Cmyk)
        for (std::size_t i = 0; i < count * out_channels; ++i) out[i] /= 100.0f;
}

bool XyzScale::is_identity(float scale_tolerance, float offset_tolerance) const {
    if (scale_tolerance == 0.0f && offset_tolerance == 0.0f) return *this == XyzScale{};
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(scale[i] - 1.0f) < scale_tolerance)) return false;
        if (!(std::fabs(offset[i]) < offset_tolerance)) return false;
    }
    return true;
}

ColorConverter new_color_converter(ContextPtr rgb, ContextPtr cmyk, ContextPtr gray) {
    ColorConverter converter;
    converter.rgb = std::move(rgb);
    converter.cmyk = std::move(cmyk);
    converter.gray = std::move(gray);
    converter.lab = lab_context();
    converter.cache = std::make_shared<ConversionCache>();
    return converter;
}

ColorConverter default_color_converter() {
    return new_color_converter(srgb_context(), nullptr, gray_context());
}

const ContextPtr& cmyk_context(const ColorConverter& converter) {
    if (converter.cmyk) return converter.cmyk;
    // Kept to the end of the process: render threads may still draw while it exits.
    static const ContextPtr& fallback = *new ContextPtr([] {
        auto cmyk = default_cmyk_context();
        return cmyk ? *cmyk : generic_cmyk_context();
    }());
    return fallback;
}

std::size_t cached_conversions(const ColorConverter& converter) {
    const std::lock_guard guard(converter.cache->lock);
    return converter.cache->entries.size();
}

std::optional<bool> cached_is_direct(const ColorConverter& converter, const ColorContext& source,
                                     const ColorContext& destination) {
    const std::lock_guard guard(converter.cache->lock);
    const ConversionKey key{source.id, destination.id, converter.intent, converter.black_point_compensation};
    auto found = converter.cache->entries.find(key);
    if (found == converter.cache->entries.end()) return std::nullopt;
    return std::holds_alternative<DirectConversion>(*found->second);
}

DeviceColor device_values(const Color& color) {
    using namespace layout::model;
    DeviceColor out;
    const Process* process = std::get_if<Process>(&color);
    float tint = 1.0f;
    bool spot = false;
    if (const auto* s = std::get_if<Spot>(&color)) {
        process = &s->alternate;
        tint = std::isnan(s->tint) ? 0.0f : clamp01(s->tint);
        spot = true;
    }
    std::visit(
        [&](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Rgb>) {
                out.channels = ChannelKind::Rgb;
                out.values = {p.r, p.g, p.b, 0.0f};
                if (spot)
                    for (int i = 0; i < 3; ++i) out.values[i] = 1.0f - (1.0f - out.values[i]) * tint;
            } else if constexpr (std::is_same_v<T, Cmyk>) {
                out.channels = ChannelKind::Cmyk;
                out.values = {p.c, p.m, p.y, p.k};
                if (spot)
                    for (float& v : out.values) v *= tint;
            } else if constexpr (std::is_same_v<T, Lab>) {
                out.channels = ChannelKind::Lab;
                out.values = {p.l, p.a, p.b, 0.0f};
                if (spot) out.values = {100.0f - (100.0f - p.l) * tint, p.a * tint, p.b * tint, 0.0f};
            } else {
                out.channels = ChannelKind::Gray;
                out.values = {spot ? 1.0f - tint * (1.0f - p.v) : p.v, 0.0f, 0.0f, 0.0f};
            }
        },
        *process);
    return out;
}

std::expected<PcsTransform, ColorError> pcs_transforms(const ColorContext& context, RenderingIntent intent,
                                                       bool want_into, bool want_out) {
    PcsTransform out;
    out.kind = context.kind;
    out.channels = context.channels;
    if (context.kind != ContextKind::IccProfile) return out;
    if (context.channels == ChannelKind::Lab || !context.profile)
        return std::unexpected(ColorError(ColorError::Kind::LabProfile));
    const Profile& pcs = pcs_identity_profile();
    if (want_into) {
        BASE_TRY_INTO(t, make_transform(*context.profile, context.channels, pcs, ChannelKind::Rgb, intent));
        out.into_pcs = *t;
    }
    if (want_out) {
        BASE_TRY_INTO(t, make_transform(pcs, ChannelKind::Rgb, *context.profile, context.channels, intent));
        out.from_pcs = *t;
    }
    return out;
}

std::expected<void, ColorError> to_pcs(const PcsTransform& transform, std::span<const float> device,
                                       std::span<float> xyz) {
    const std::size_t n = channel_count(transform.channels);
    const std::size_t count = std::min(device.size() / n, xyz.size() / 3);
    switch (transform.kind) {
        case ContextKind::IccProfile:
            if (!transform.into_pcs) return std::unexpected(ColorError(ColorError::Kind::TransformMissing));
            transform.into_pcs->run(device.data(), xyz.data(), count);
            return {};
        case ContextKind::Lab:
            for (std::size_t i = 0; i < count; ++i) {
                const Xyz v = lab_to_xyz({device[i * 3], device[i * 3 + 1], device[i * 3 + 2]}, kD50);
                xyz[i * 3] = v.x;
                xyz[i * 3 + 1] = v.y;
                xyz[i * 3 + 2] = v.z;
            }
            return {};
        case ContextKind::CmykModel:
            for (std::size_t i = 0; i < count; ++i) {
                Xyz v = model_to_xyz(device[i * 4], device[i * 4 + 1], device[i * 4 + 2], device[i * 4 + 3]);
                if (std::fabs(kPaperWhite.x) >= 1e-9f) v.x = v.x / kPaperWhite.x * 0.9642f;
                if (std::fabs(kPaperWhite.y) >= 1e-9f) v.y = v.y / kPaperWhite.y;
                if (std::fabs(kPaperWhite.z) >= 1e-9f) v.z = v.z / kPaperWhite.z * 0.8249f;
                xyz[i * 3] = v.x;
                xyz[i * 3 + 1] = v.y;
                xyz[i * 3 + 2] = v.z;
            }
            return {};
    }
    return {};
}

std::expected<void, ColorError> from_pcs(const PcsTransform& transform, std::span<float> xyz,
                                         std::span<float> device) {
    const std::size_t n = channel_count(transform.channels);
    const std::size_t count = std::min(device.size() / n, xyz.size() / 3);
    switch (transform.kind) {
        case ContextKind::IccProfile:
            for (std::size_t i = 0; i < count * 3; ++i) xyz[i] = clamp01(xyz[i]);
            if (!transform.from_pcs) return std::unexpected(ColorError(ColorError::Kind::TransformMissing));
            transform.from_pcs->run(xyz.data(), device.data(), count);
            return {};
        case ContextKind::Lab:
            for (std::size_t i = 0; i < count; ++i) {
                const LabValue v = xyz_to_lab({xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]}, kD50);
                device[i * 3] = v.l;
                device[i * 3 + 1] = v.a;
                device[i * 3 + 2] = v.b;
            }
            return {};
        case ContextKind::CmykModel: {
            const CmykModelData& model = build_cmyk_model();
            for (std::size_t i = 0; i < count; ++i) {
                const LabValue lab = xyz_to_lab({xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]}, kD50);
                const CmykValue v = model_lookup(model, lab);
                device[i * 4] = v.c;
                device[i * 4 + 1] = v.m;
                device[i * 4 + 2] = v.y;
                device[i * 4 + 3] = v.k;
            }
            return {};
        }
    }
    return {};
}

void apply_xyz_scale(const XyzScale& scale, std::span<float> xyz) {
    for (std::size_t i = 0; i + 3 <= xyz.size(); i += 3)
        for (int c = 0; c < 3; ++c) xyz[i + c] = xyz[i + c] * scale.scale[c] + scale.offset[c];
}

std::expected<float, ColorError> context_black_point(const ColorContext& context, RenderingIntent intent) {
    if (context.channels == ChannelKind::Lab) return 0.0f;
    const auto slot = static_cast<std::size_t>(intent) & 3;
    {
        const std::lock_guard guard(context.black_points.lock);
        if (context.black_points.slots[slot]) return *context.black_points.slots[slot];
    }
    const bool cmyk = context.channels == ChannelKind::Cmyk;
    BASE_TRY_INTO(transforms, pcs_transforms(context, intent, true, cmyk));
    std::array<float, 4> device{};
    std::array<float, 3> xyz{};
    if (cmyk) {
        BASE_TRY(from_pcs(*transforms, xyz, device));
        xyz = {};
    }
    BASE_TRY(
        to_pcs(*transforms, std::span<const float>(device.data(), channel_count(context.channels)), xyz));
    const float black = xyz[1] < 0.0f ? 0.0f : xyz[1];
    const std::lock_guard guard(context.black_points.lock);
    context.black_points.slots[slot] = black;
    return black;
}

XyzScale black_point_scale(float s, float d) {
    XyzScale out;
    for (int c = 0; c < 3; ++c) {
        const float w = c == 0 ? kD50.x : c == 1 ? kD50.y : kD50.z;
        const float den = w * s - w;
        if (std::fabs(den) >= 1e-9f) {
            out.scale[c] = (w * d - w) / den;
            out.offset[c] = -w * (w * d - w * s) / den;
        }
    }
    return out;
}

std::expected<XyzScale, ColorError> pair_xyz_scale(const ColorContext& source,
                                                   const ColorContext& destination, bool compensation,
                                                   RenderingIntent intent) {
    if (intent == RenderingIntent::AbsoluteColorimetric) {
        XyzScale out;
        const std::array<float, 3> sw{source.white_point.x, source.white_point.y, source.white_point.z};
        const std::array<float, 3> dw{destination.white_point.x, destination.white_point.y,
                                      destination.white_point.z};
        for (int c = 0; c < 3; ++c) out.scale[c] = std::fabs(dw[c]) < 1e-9f ? sw[c] : sw[c] / dw[c];
        return out;
    }
    if (!compensation) return XyzScale{};
    BASE_TRY_INTO(s, context_black_point(source, intent));
    BASE_TRY_INTO(d, context_black_point(destination, intent));
    if (std::fabs(*s - *d) < 0.0001f) return XyzScale{};
    return black_point_scale(*s, *d);
}

std::expected<std::vector<float>, ColorError> convert_color(const ColorConverter& converter,
                                                            const Color& color,
                                                            const ColorContext& destination) {
    const DeviceColor device = device_values(color);
    const ContextPtr& source = source_context(converter, device.channels);
    const ConversionKey key{source->id, destination.id, converter.intent, converter.black_point_compensation};
    std::shared_ptr<const Prepared> prepared;
    {
        const std::lock_guard guard(converter.cache->lock);
        if (auto found = converter.cache->entries.find(key); found != converter.cache->entries.end())
            prepared = found->second;
    }
    if (!prepared) {
        BASE_TRY_INTO(made, prepare(converter, *source, destination));
        prepared = std::make_shared<const Prepared>(std::move(*made));
        const std::lock_guard guard(converter.cache->lock);
        if (converter.cache->entries.size() >= 64) converter.cache->entries.clear();
        converter.cache->entries.insert_or_assign(key, prepared);
    }
    const std::size_t in_count = channel_count(device.channels);
    std::vector<float> out(channel_count(destination.channels), 0.0f);
    std::uint8_t white = kNoWhitePreservation;
    if (const auto* direct = std::get_if<DirectConversion>(prepared.get())) {
        direct->transform->run(device.values.data(), out.data(), 1);
        white = direct->white_preservation;
    } else {
        const auto& staged = std::get<StagedConversion>(*prepared);
        std::array<float, 3> xyz{};
        BASE_TRY(to_pcs(staged.source, std::span<const float>(device.values.data(), in_count), xyz));
        apply_xyz_scale(staged.scale, xyz);
        BASE_TRY(from_pcs(staged.destination, xyz, out));
        white = staged.white_preservation;
    }
    if (white != kNoWhitePreservation &&
        is_white(static_cast<ChannelKind>(white), std::span<const float>(device.values.data(), in_count))) {
        std::fill(out.begin(), out.end(), 0.0f);
    }
    return out;
}

std::uint8_t to_channel8(float value) {
    if (std::isnan(value)) return 0;
    const float scaled = std::round(value * 255.0f);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

std::expected<Rgb8, ColorError> convert_color_rgb8(const ColorConverter& converter, const Color& color,
                                                   const ColorContext& destination) {
    BASE_TRY_INTO(values, convert_color(converter, color, destination));
    if (values->size() == 1) {
        const std::uint8_t v = to_channel8((*values)[0]);
        return Rgb8{v, v, v};
    }
    if (values->size() >= 3)
        return Rgb8{to_channel8((*values)[0]), to_channel8((*values)[1]), to_channel8((*values)[2])};
    return Rgb8{};
}

}  // namespace color_management
