#include "pdf_engine/font_cff.hpp"

namespace pdf_engine {

namespace {

struct Reader {
    std::span<const std::uint8_t> data;
    bool failed = false;

    std::uint32_t number(std::size_t at, unsigned size) {
        if (size == 0 || size > 4 || at + size > data.size()) {
            failed = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (unsigned i = 0; i < size; ++i) value = value << 8 | data[at + i];
        return value;
    }
};

struct Index {
    std::uint32_t count = 0;
    std::size_t end = 0;          // the first byte after the INDEX
    std::size_t first_start = 0;  // the first object's bytes
    std::size_t first_end = 0;
};

Index read_index(Reader& r, std::size_t at) {
    Index index;
    index.count = r.number(at, 2);
    if (r.failed || index.count == 0) {
        index.end = at + 2;
        return index;
    }
    const unsigned size = r.number(at + 2, 1);
    const std::size_t offsets = at + 3;
    const std::size_t base = offsets + (index.count + 1) * static_cast<std::size_t>(size) - 1;
    index.first_start = base + r.number(offsets, size);
    index.first_end = base + r.number(offsets + size, size);
    index.end = base + r.number(offsets + index.count * static_cast<std::size_t>(size), size);
    // The first object must lie inside the INDEX, and the INDEX inside the font.
    if (index.first_end < index.first_start || index.first_end > index.end || index.end > r.data.size())
        r.failed = true;
    return index;
}

struct TopDict {
    bool cid_keyed = false;
    std::int64_t charset = 0;
    std::int64_t char_strings = -1;
};

TopDict read_top_dict(Reader& r, std::size_t at, std::size_t end) {
    TopDict top;
    std::vector<std::int64_t> operands;
    while (at < end && !r.failed) {
        const std::uint8_t b = r.data[at];
        if (b >= 32 && b <= 246) {
            operands.push_back(b - 139);
            at += 1;
        } else if (b >= 247 && b <= 250) {
            operands.push_back((b - 247) * 256 + r.number(at + 1, 1) + 108);
            at += 2;
        } else if (b >= 251 && b <= 254) {
            operands.push_back(-(b - 251) * 256 - static_cast<std::int64_t>(r.number(at + 1, 1)) - 108);
            at += 2;
        } else if (b == 28) {
            operands.push_back(static_cast<std::int16_t>(r.number(at + 1, 2)));
            at += 3;
        } else if (b == 29) {
            operands.push_back(static_cast<std::int32_t>(r.number(at + 1, 4)));
            at += 5;
        } else if (b == 30) {  // a real number: nibbles up to an end nibble; its value is not needed
            ++at;
            while (at < end && (r.data[at] & 0x0F) != 0x0F && (r.data[at] >> 4) != 0x0F) ++at;
            ++at;
            operands.push_back(0);
        } else {
            const unsigned op = b == 12 ? 1200 + r.number(at + 1, 1) : b;
            at += b == 12 ? 2 : 1;
            if (op == 1230) top.cid_keyed = true;
            if (op == 15 && !operands.empty()) top.charset = operands.back();
            if (op == 17 && !operands.empty()) top.char_strings = operands.back();
            operands.clear();
        }
    }
    return top;
}

}  // namespace

std::optional<std::vector<std::uint16_t>> cff_glyph_cids(std::span<const std::uint8_t> cff) {
    Reader r{cff};
    const std::size_t header = r.number(2, 1);
    const Index names = read_index(r, header);
    const Index tops = read_index(r, names.end);
    if (r.failed || tops.count == 0) return std::nullopt;
    const TopDict top = read_top_dict(r, tops.first_start, tops.first_end);
    // Predefined charsets (offsets 0 to 2) belong to name-keyed fonts only.
    if (r.failed || !top.cid_keyed || top.charset <= 2 || top.char_strings <= 0) return std::nullopt;
    const Index strings = read_index(r, static_cast<std::size_t>(top.char_strings));
    if (r.failed || strings.count == 0) return std::nullopt;

    std::vector<std::uint16_t> cids(strings.count, 0);
    std::size_t at = static_cast<std::size_t>(top.charset);
    const unsigned format = r.number(at++, 1);
    std::size_t glyph = 1;
    if (format == 0) {
        for (; glyph < cids.size() && !r.failed; ++glyph, at += 2)
            cids[glyph] = static_cast<std::uint16_t>(r.number(at, 2));
    } else if (format == 1 || format == 2) {
        const unsigned left_size = format == 1 ? 1 : 2;
        while (glyph < cids.size() && !r.failed) {
            const std::uint32_t first = r.number(at, 2);
            const std::uint32_t left = r.number(at + 2, left_size);
            at += 2 + left_size;
            for (std::uint32_t i = 0; i <= left && glyph < cids.size(); ++i)
                cids[glyph++] = static_cast<std::uint16_t>(first + i);
        }
    } else {
        return std::nullopt;
    }
    if (r.failed) return std::nullopt;
    return cids;
}

}  // namespace pdf_engine
