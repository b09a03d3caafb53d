#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "image_import/picture.hpp"
#include "image_import/psd_cursor.hpp"
#include "image_import/psd_merged.hpp"

namespace image_import {

struct PsdResource {
    std::uint16_t id = 0;
    std::span<const std::uint8_t> name;
    std::span<const std::uint8_t> data;
};

struct PsdRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

struct PsdLayerChannel {
    std::int16_t id = 0;
    std::uint64_t length = 0;
};

struct LayerBlock {
    std::array<std::uint8_t, 4> key{};
    std::span<const std::uint8_t> data;
};

struct PsdLayer {
    PsdRect rect;
    std::vector<PsdLayerChannel> channels;
    std::array<std::uint8_t, 4> blend_key{};
    std::uint8_t opacity = 0;
    std::uint8_t clipping = 0;
    std::uint8_t flags = 0;
    std::optional<PsdRect> mask_rect;
    std::optional<PsdRect> real_mask_rect;
    std::string name;  // UTF-8 when a Unicode name was stored, else the Pascal bytes
    std::vector<LayerBlock> blocks;
};

struct PsdLayers {
    std::vector<PsdLayer> layers;
    bool merged_transparency = false;
};

std::expected<PsdHeader, PictureError> read_psd_header(std::span<const std::uint8_t> data);
std::expected<DecodedPicture, PictureError> decode_psd(std::span<const std::uint8_t> data,
                                                       const DecodeLimits& limits);
std::expected<std::vector<PsdResource>, PictureError> read_psd_resources(
    std::span<const std::uint8_t> section, std::uint64_t max_metadata_bytes);
std::expected<PsdLayers, PictureError> read_psd_layers(std::span<const std::uint8_t> layer_info,
                                                       const PsdHeader& header, const DecodeLimits& limits);
// Walks the blocks from the cursor to its end.
std::expected<std::vector<LayerBlock>, PictureError> read_psd_layer_blocks(PsdCursor& cursor, bool is_psb,
                                                                           std::uint64_t max_block_bytes);
std::expected<std::string, PictureError> read_psd_unicode(PsdCursor& cursor);
std::expected<std::span<const std::uint8_t>, PictureError> read_pascal_string(PsdCursor& cursor,
                                                                              unsigned alignment);

}  // namespace image_import
