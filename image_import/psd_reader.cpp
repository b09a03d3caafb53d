#include "image_import/psd_reader.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/try.hpp"
#include "image_import/limits.hpp"

namespace image_import {
namespace {

constexpr std::uint64_t one_mib = 1048576;
constexpr std::size_t max_resources = 10000;
constexpr std::size_t max_layer_blocks = 4096;
constexpr unsigned max_channels = 56;
constexpr std::int64_t far_outside = 300000;

// `name` is the call's value, not its result.
#define TRY_ASSIGN(name, expression)          \
    BASE_TRY_INTO(name##_result, expression); \
    auto name = std::move(*name##_result)

PictureError fail(const char* text) {
    return PictureError::message(text);
}

bool tag_is(const std::array<std::uint8_t, 4>& tag, std::string_view text) {
    return std::memcmp(tag.data(), text.data(), 4) == 0;
}

bool supported(const PsdHeader& header) {
    const auto mode = header.colour_mode;
    const bool mode_ok = mode == 1 || mode == 3 || mode == 4 || mode == 8 || mode == 9;
    const bool depth_ok = header.depth == 8 || header.depth == 16 || header.depth == 32;
    return mode_ok && depth_ok;
}

unsigned bytes_per_sample(const PsdHeader& header) {
    return header.depth == 8 ? 1 : header.depth == 16 ? 2 : 4;
}

unsigned mode_colour_channels(std::uint16_t mode) {
    switch (mode) {
        case 1:
        case 8:
            return 1;
        case 4:
            return 4;
        default:
            return 3;
    }
}

bool long_block_key(const std::array<std::uint8_t, 4>& key) {
    static constexpr std::string_view keys[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                                "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    return std::ranges::any_of(keys, [&](std::string_view k) { return tag_is(key, k); });
}

std::expected<PsdRect, PictureError> read_rect(PsdCursor& cursor) {
    PsdRect rect;
    for (std::int32_t* side : {&rect.top, &rect.left, &rect.bottom, &rect.right}) {
        TRY_ASSIGN(value, cursor.read_u32_be());
        *side = static_cast<std::int32_t>(value);
    }
    return rect;
}

std::expected<void, PictureError> check_rect(const PsdRect& rect, const PsdHeader& header,
                                             const DecodeLimits& limits, std::uint64_t bytes_per_pixel) {
    if (rect.top >= rect.bottom || rect.left >= rect.right) return {};
    const std::uint64_t w = static_cast<std::uint64_t>(std::int64_t{rect.right} - rect.left);
    const std::uint64_t h = static_cast<std::uint64_t>(std::int64_t{rect.bottom} - rect.top);
    if (w > limits.max_width || h > limits.max_height)
        return std::unexpected(fail("one side is longer than allowed"));
    const std::uint64_t pixels = saturating_mul(w, h);
    if (pixels > limits.max_pixels) return std::unexpected(fail("more pixels than allowed"));
    if (saturating_mul(pixels, bytes_per_pixel) > memory_cap(limits))
        return std::unexpected(memory_limit_error());
    if (rect.left < -far_outside || rect.top < -far_outside ||
        rect.right > std::int64_t{header.width} + far_outside ||
        rect.bottom > std::int64_t{header.height} + far_outside)
        return std::unexpected(fail("a layer lies far outside the canvas"));
    return {};
}

std::expected<void, PictureError> read_mask(std::span<const std::uint8_t> data, PsdLayer& layer) {
    if (data.empty()) return {};
    PsdCursor mask(data);
    TRY_ASSIGN(rect, read_rect(mask));
    layer.mask_rect = rect;
    BASE_TRY(mask.read_u8());
    TRY_ASSIGN(flags, mask.read_u8());
    if (data.size() >= 36 && (flags & 0x10) != 0) {
        TRY_ASSIGN(parameters, mask.read_u8());
        for (auto [bit, bytes] : {std::pair{1, 1}, std::pair{2, 8}, std::pair{4, 1}, std::pair{8, 8}}) {
            if ((parameters & bit) != 0) BASE_TRY(mask.skip_bytes(bytes));
        }
    }
    if (mask.remaining() > 17) {
        BASE_TRY(mask.read_u8());
        BASE_TRY(mask.read_u8());
        TRY_ASSIGN(real, read_rect(mask));
        layer.real_mask_rect = real;
    }
    return {};
}

std::expected<PsdLayer, PictureError> read_layer_record(PsdCursor& cursor, const PsdHeader& header,
                                                        const DecodeLimits& limits) {
    PsdLayer layer;
    TRY_ASSIGN(rect, read_rect(cursor));
    layer.rect = rect;
    TRY_ASSIGN(channel_count, cursor.read_u16_be());
    if (channel_count > max_channels) return std::unexpected(fail("too many channels in a layer"));
    for (unsigned i = 0; i < channel_count; ++i) {
        TRY_ASSIGN(id, cursor.read_u16_be());
        TRY_ASSIGN(length, cursor.read_section_length(header.is_psb));
        layer.channels.push_back({static_cast<std::int16_t>(id), length});
    }
    TRY_ASSIGN(signature, cursor.read_tag4());
    if (!tag_is(signature, "8BIM")) return std::unexpected(fail("bad blend mode signature"));
    TRY_ASSIGN(blend_key, cursor.read_tag4());
    layer.blend_key = blend_key;
    TRY_ASSIGN(opacity, cursor.read_u8());
    TRY_ASSIGN(clipping, cursor.read_u8());
    TRY_ASSIGN(flags, cursor.read_u8());
    BASE_TRY(cursor.read_u8());
    layer.opacity = opacity;
    layer.clipping = clipping;
    layer.flags = flags;
    TRY_ASSIGN(extra_length, cursor.read_u32_be());
    std::uint64_t extra_end = 0;
    if (__builtin_add_overflow(cursor.position(), std::uint64_t{extra_length}, &extra_end))
        return std::unexpected(fail("bad layer record"));
    if (extra_end > cursor.size()) return std::unexpected(fail("a layer record runs past its section"));
    TRY_ASSIGN(extra_bytes, cursor.take_bytes(extra_length));
    PsdCursor extra(extra_bytes);
    TRY_ASSIGN(mask_size, extra.read_u32_be());
    TRY_ASSIGN(mask_bytes, extra.take_bytes(mask_size));
    BASE_TRY(read_mask(mask_bytes, layer));
    TRY_ASSIGN(ranges_size, extra.read_u32_be());
    BASE_TRY(extra.skip_bytes(ranges_size));
    TRY_ASSIGN(name, read_pascal_string(extra, 4));
    layer.name.assign(name.begin(), name.end());
    TRY_ASSIGN(blocks, read_psd_layer_blocks(extra, header.is_psb, limits.max_decoded_bytes));
    for (const LayerBlock& block : blocks) {
        if (!tag_is(block.key, "luni")) continue;
        PsdCursor unicode(block.data);
        if (auto text = read_psd_unicode(unicode)) layer.name = std::move(*text);
    }
    layer.blocks = std::move(blocks);

    const std::uint64_t sample_bytes = bytes_per_sample(header);
    BASE_TRY(check_rect(layer.rect, header, limits,
                        sample_bytes * (mode_colour_channels(header.colour_mode) + 1)));
    for (const auto& mask : {layer.mask_rect, layer.real_mask_rect}) {
        if (mask) BASE_TRY(check_rect(*mask, header, limits, sample_bytes));
    }
    return layer;
}

std::optional<std::span<const std::uint8_t>> first_resource(const std::vector<PsdResource>& resources,
                                                            std::uint16_t id) {
    for (const PsdResource& resource : resources) {
        if (resource.id == id) return resource.data;
    }
    return std::nullopt;
}

std::optional<Bytes> metadata_block(const std::vector<PsdResource>& resources, std::uint16_t id,
                                    std::uint64_t max_bytes) {
    auto data = first_resource(resources, id);
    if (!data || data->size() > max_bytes) return std::nullopt;
    return Bytes(data->begin(), data->end());
}

std::optional<std::pair<double, double>> resolution(std::span<const std::uint8_t> data) {
    PsdCursor cursor(data);
    auto horizontal = cursor.read_u32_be();
    auto unit = cursor.read_u16_be();
    auto width_unit = cursor.read_u16_be();
    auto vertical = cursor.read_u32_be();
    if (!horizontal || !unit || !width_unit || !vertical) return std::nullopt;
    double x = *horizontal / 65536.0;
    double y = *vertical / 65536.0;
    if (*unit == 2) x *= 2.54, y *= 2.54;
    return std::pair{x, y};
}

}  // namespace

std::expected<std::span<const std::uint8_t>, PictureError> read_pascal_string(PsdCursor& cursor,
                                                                              unsigned alignment) {
    TRY_ASSIGN(length, cursor.read_u8());
    TRY_ASSIGN(bytes, cursor.take_bytes(length));
    const unsigned used = 1u + length;
    if (alignment > 1 && used % alignment != 0) BASE_TRY(cursor.skip_bytes(alignment - used % alignment));
    return bytes;
}

std::expected<std::string, PictureError> read_psd_unicode(PsdCursor& cursor) {
    TRY_ASSIGN(count, cursor.read_u32_be());
    if (count > 65536) return std::unexpected(fail("a text string is longer than allowed"));
    TRY_ASSIGN(bytes, cursor.take_bytes(std::uint64_t{count} * 2));
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = static_cast<char32_t>((bytes[i * 2] << 8) | bytes[i * 2 + 1]);
        if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < count) {
            const char32_t low = static_cast<char32_t>((bytes[i * 2 + 2] << 8) | bytes[i * 2 + 3]);
            if (low >= 0xdc00 && low < 0xe000) {
                characters.push_back(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
                ++i;
                continue;
            }
        }
        characters.push_back(unit >= 0xd800 && unit < 0xe000 ? char32_t{0xfffd} : unit);
    }
    while (!characters.empty() && characters.back() == 0) characters.pop_back();
    std::string text;
    for (char32_t c : characters) base::utf8::append(text, c);
    return text;
}

std::expected<PsdHeader, PictureError> read_psd_header(std::span<const std::uint8_t> data) {
    PsdCursor cursor(data);
    TRY_ASSIGN(signature, cursor.read_tag4());
    if (!tag_is(signature, "8BPS")) return std::unexpected(fail("not a PSD file"));
    TRY_ASSIGN(version, cursor.read_u16_be());
    if (version != 1 && version != 2) return std::unexpected(fail("unknown PSD version"));
    BASE_TRY(cursor.skip_bytes(6));
    TRY_ASSIGN(channels, cursor.read_u16_be());
    TRY_ASSIGN(height, cursor.read_u32_be());
    TRY_ASSIGN(width, cursor.read_u32_be());
    TRY_ASSIGN(depth, cursor.read_u16_be());
    TRY_ASSIGN(mode, cursor.read_u16_be());
    const bool is_psb = version == 2;
    const std::uint32_t side_limit = is_psb ? 300000 : 30000;
    if (width == 0 || height == 0 || width > side_limit || height > side_limit)
        return std::unexpected(fail("impossible canvas size"));
    if (channels == 0 || channels > max_channels) return std::unexpected(fail("impossible channel count"));
    return PsdHeader{width, height, channels, depth, mode, is_psb};
}

std::expected<std::vector<PsdResource>, PictureError> read_psd_resources(
    std::span<const std::uint8_t> section, std::uint64_t max_metadata_bytes) {
    static constexpr std::string_view signatures[] = {"8BIM", "AgHg", "DCSR", "MeSa", "PHUT"};
    std::vector<PsdResource> resources;
    PsdCursor cursor(section);
    const std::uint64_t keep_limit = std::max(max_metadata_bytes, one_mib);
    while (cursor.remaining() >= 12) {
        TRY_ASSIGN(signature, cursor.read_tag4());
        if (std::ranges::none_of(signatures, [&](std::string_view s) { return tag_is(signature, s); })) break;
        TRY_ASSIGN(id, cursor.read_u16_be());
        TRY_ASSIGN(name, read_pascal_string(cursor, 2));
        TRY_ASSIGN(size, cursor.read_u32_be());
        if (size > keep_limit) {
            BASE_TRY(cursor.skip_bytes(size));
        } else {
            TRY_ASSIGN(data, cursor.take_bytes(size));
            resources.push_back({id, name, data});
        }
        if (size % 2 == 1 && cursor.remaining() > 0) BASE_TRY(cursor.skip_bytes(1));
        if (resources.size() > max_resources) return std::unexpected(fail("too many image resources"));
    }
    return resources;
}

std::expected<std::vector<LayerBlock>, PictureError> read_psd_layer_blocks(PsdCursor& cursor, bool is_psb,
                                                                           std::uint64_t max_block_bytes) {
    std::vector<LayerBlock> blocks;
    while (cursor.remaining() >= 12) {
        TRY_ASSIGN(signature, cursor.read_tag4());
        if (!tag_is(signature, "8BIM") && !tag_is(signature, "8B64")) {
            cursor.move_to_end();
            break;
        }
        TRY_ASSIGN(key, cursor.read_tag4());
        std::uint64_t length = 0;
        if (is_psb && long_block_key(key)) {
            TRY_ASSIGN(long_length, cursor.read_u64_be());
            length = long_length;
        } else {
            TRY_ASSIGN(short_length, cursor.read_u32_be());
            length = short_length;
        }
        if (length > cursor.remaining()) return std::unexpected(fail("a layer block runs past its section"));
        if (length > max_block_bytes) return std::unexpected(fail("a layer block is larger than allowed"));
        TRY_ASSIGN(data, cursor.take_bytes(length));
        blocks.push_back({key, data});
        while (cursor.remaining() > 0 && cursor.peek() == 0) BASE_TRY(cursor.skip_bytes(1));
        if (blocks.size() > max_layer_blocks) return std::unexpected(fail("too many layer blocks"));
    }
    return blocks;
}

std::expected<PsdLayers, PictureError> read_psd_layers(std::span<const std::uint8_t> layer_info,
                                                       const PsdHeader& header, const DecodeLimits& limits) {
    PsdLayers result;
    if (layer_info.size() < 2) return result;
    PsdCursor cursor(layer_info);
    TRY_ASSIGN(stored, cursor.read_u16_be());
    const auto count = static_cast<std::int16_t>(stored);
    const std::uint64_t records = count < 0 ? static_cast<std::uint64_t>(-std::int32_t{count}) : count;
    result.merged_transparency = count < 0;
    if (records > limits.max_layers) return std::unexpected(fail("more layers than allowed"));
    result.layers.reserve(records);
    for (std::uint64_t i = 0; i < records; ++i) {
        TRY_ASSIGN(layer, read_layer_record(cursor, header, limits));
        result.layers.push_back(std::move(layer));
    }
    for (const PsdLayer& layer : result.layers) {
        for (const PsdLayerChannel& channel : layer.channels) BASE_TRY(cursor.skip_bytes(channel.length));
    }
    return result;
}

std::expected<DecodedPicture, PictureError> decode_psd(std::span<const std::uint8_t> data,
                                                       const DecodeLimits& limits) {
    TRY_ASSIGN(header, read_psd_header(data));
    if (!supported(header)) return std::unexpected(PictureError::unreadable());
    BASE_TRY(check_picture_size(header.width, header.height, bytes_per_sample(header), limits));

    PsdCursor cursor(data);
    BASE_TRY(cursor.skip_bytes(26));
    TRY_ASSIGN(mode_data_length, cursor.read_u32_be());
    BASE_TRY(cursor.skip_bytes(mode_data_length));
    TRY_ASSIGN(resources_length, cursor.read_u32_be());
    TRY_ASSIGN(resource_bytes, cursor.take_bytes(resources_length));
    TRY_ASSIGN(resources, read_psd_resources(resource_bytes, limits.max_metadata_bytes));
    TRY_ASSIGN(layer_section_length, cursor.read_section_length(header.is_psb));
    TRY_ASSIGN(layer_section, cursor.take_bytes(layer_section_length));
    const auto image_data = cursor.rest();

    PsdLayers layers;
    if (!layer_section.empty()) {
        PsdCursor section(layer_section);
        TRY_ASSIGN(info_length, section.read_section_length(header.is_psb));
        TRY_ASSIGN(info, section.take_bytes(info_length));
        TRY_ASSIGN(first, read_psd_layers(info, header, limits));
        layers = std::move(first);
        if (section.remaining() >= 4) {
            TRY_ASSIGN(mask_length, section.read_u32_be());
            BASE_TRY(section.skip_bytes(std::min<std::uint64_t>(mask_length, section.remaining())));
        }
        auto blocks = read_psd_layer_blocks(section, header.is_psb, limits.max_decoded_bytes);
        if (blocks && layers.layers.empty()) {
            const std::string_view wanted = header.depth == 32 ? "Lr32" : "Lr16";
            for (const LayerBlock& block : *blocks) {
                if (!tag_is(block.key, wanted)) continue;
                TRY_ASSIGN(nested, read_psd_layers(block.data, header, limits));
                layers = std::move(nested);
                break;
            }
        }
    }

    TRY_ASSIGN(pixels, decode_psd_merged(header, image_data, layers.layers.size(), layers.merged_transparency,
                                         limits));
    DecodedPicture picture;
    if (auto data_1005 = first_resource(resources, 1005)) picture.resolution = resolution(*data_1005);
    const std::uint64_t max_meta = limits.max_metadata_bytes;
    picture.icc_profile = metadata_block(resources, 1039, max_meta);
    picture.exif = first_resource(resources, 1058) ? metadata_block(resources, 1058, max_meta)
                                                   : metadata_block(resources, 1059, max_meta);
    picture.xmp = metadata_block(resources, 1060, max_meta);
    picture.iptc = metadata_block(resources, 1028, max_meta);
    picture.pixels = std::move(pixels);
    picture.format = SniffedFormat::Psd;
    return picture;
}

}  // namespace image_import
