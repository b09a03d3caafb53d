#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image_import/picture.hpp"

namespace image_import::testing {

class Writer {
  public:
    Writer& u8(std::uint8_t v) { return put(v, 1); }
    Writer& u16(std::uint64_t v) { return put(v, 2); }
    Writer& u32(std::uint64_t v) { return put(v, 4); }
    Writer& u64(std::uint64_t v) { return put(v, 8); }
    Writer& text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Writer& raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Bytes bytes;

  private:
    Writer& put(std::uint64_t v, int size) {
        for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
};

inline Bytes zlib_compress(const Bytes& data) {
    uLongf size = compressBound(data.size());
    Bytes out(size);
    compress(out.data(), &size, data.data(), data.size());
    out.resize(size);
    return out;
}

// A Photoshop file assembled section by section.
struct PsdFile {
    bool psb = false;
    std::uint16_t channels = 3;
    std::uint32_t width = 2;
    std::uint32_t height = 2;
    std::uint16_t depth = 8;
    std::uint16_t mode = 3;
    Bytes resources;
    Bytes layer_section;
    Bytes image_data;

    Bytes bytes() const {
        Writer w;
        w.text("8BPS")
            .u16(psb ? 2 : 1)
            .u32(0)
            .u16(0)
            .u16(channels)
            .u32(height)
            .u32(width)
            .u16(depth)
            .u16(mode);
        w.u32(0);
        w.u32(resources.size()).raw(resources);
        if (psb)
            w.u64(layer_section.size());
        else
            w.u32(layer_section.size());
        w.raw(layer_section).raw(image_data);
        return w.bytes;
    }
};

inline Bytes resource(std::uint16_t id, const Bytes& data, const std::string& signature = "8BIM") {
    Writer w;
    w.text(signature).u16(id).u8(0).u8(0).u32(data.size()).raw(data);
    if (data.size() % 2) w.u8(0);
    return w.bytes;
}

struct LayerRecord {
    std::int32_t top = 0, left = 0, bottom = 1, right = 1;
    std::vector<std::uint64_t> channel_lengths{0, 0, 0};
    Bytes blocks;
};

inline Bytes layer_info(const std::vector<LayerRecord>& records, std::int16_t count, bool psb = false) {
    Writer w;
    w.u16(static_cast<std::uint16_t>(count));
    for (const LayerRecord& r : records) {
        w.u32(static_cast<std::uint32_t>(r.top)).u32(static_cast<std::uint32_t>(r.left));
        w.u32(static_cast<std::uint32_t>(r.bottom)).u32(static_cast<std::uint32_t>(r.right));
        w.u16(r.channel_lengths.size());
        for (std::size_t c = 0; c < r.channel_lengths.size(); ++c) {
            w.u16(c);
            if (psb)
                w.u64(r.channel_lengths[c]);
            else
                w.u32(r.channel_lengths[c]);
        }
        w.text("8BIMnorm").u8(255).u8(0).u8(0).u8(0);
        Writer extra;
        extra.u32(0).u32(0).u8(3).text("abc").raw(r.blocks);
        w.u32(extra.bytes.size()).raw(extra.bytes);
    }
    for (const LayerRecord& r : records) {
        for (std::uint64_t length : r.channel_lengths) w.raw(Bytes(length, 0));
    }
    return w.bytes;
}

inline Bytes layer_section(const Bytes& info, const Bytes& global_blocks = {}, bool psb = false) {
    Writer w;
    if (psb)
        w.u64(info.size());
    else
        w.u32(info.size());
    w.raw(info).u32(0).raw(global_blocks);
    return w.bytes;
}

inline Bytes block(const std::string& key, const Bytes& data) {
    return Writer().text("8BIM").text(key).u32(data.size()).raw(data).bytes;
}

// Planar channel data (big-endian samples, channel after channel) as the raw method.
inline Bytes raw_data(const Bytes& planar) {
    return Writer().u16(0).raw(planar).bytes;
}

}  // namespace image_import::testing
