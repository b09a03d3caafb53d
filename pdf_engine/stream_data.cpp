#include "pdf_engine/stream_data.hpp"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace pdf_engine {

namespace {

std::int64_t truncate_saturating(double value) {
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::string_view span_bytes(std::string_view source, Span span) {
    if (span.start > span.end || span.end > source.size()) return {};
    return source.substr(span.start, span.end - span.start);
}

std::optional<double> parse_plain_real(std::string_view text) {
    if (!looks_like_real(text)) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parse_real_text(std::string_view bytes) {
    for (unsigned char c : bytes) {
        if (c >= 0x80) return std::nullopt;  // only ASCII can be a number; other bytes fail like bad UTF-8
    }
    auto white = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!bytes.empty() && white(bytes.front())) bytes.remove_prefix(1);
    while (!bytes.empty() && white(bytes.back())) bytes.remove_suffix(1);
    auto value = parse_plain_real(bytes);
    if (!value) {
        std::string retry;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '-' && i + 1 < bytes.size() && bytes[i + 1] == '-') {
                retry.push_back('-');
                ++i;
            } else {
                retry.push_back(bytes[i]);
            }
        }
        value = parse_plain_real(retry);
    }
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::int64_t number_or_default(std::string_view source, Span value_span, std::int64_t fallback) {
    const auto value = parse_real_text(span_bytes(source, value_span));
    return value ? truncate_saturating(*value) : fallback;
}

std::optional<Span> stream_data_range(std::string_view source, const std::vector<Entry>& entries,
                                      std::uint64_t after_dict) {
    Lexer lexer{source, after_dict};
    if (next_token(lexer) != "stream") return std::nullopt;
    std::uint64_t start = lexer.pos;
    if (start < source.size() && source[start] == '\r') ++start;
    if (start < source.size() && source[start] == '\n') ++start;

    if (const Entry* length = dict_get(entries, "Length")) {
        const auto value = parse_real_text(span_bytes(source, length->value_span));
        if (value && *value >= 0) {
            const std::uint64_t count = static_cast<std::uint64_t>(truncate_saturating(*value));
            if (count > std::numeric_limits<std::uint64_t>::max() - start) return std::nullopt;
            const std::uint64_t end = start + count;
            if (end <= source.size()) {
                Lexer after{source, end};
                skip_blanks(after);
                if (after.rest().starts_with("endstream")) return Span{start, end};
            }
        }
    }
    if (start > source.size()) return std::nullopt;
    const std::size_t found = source.find("endstream", start);
    if (found == std::string_view::npos) return std::nullopt;
    std::uint64_t end = found;
    while (end > start && (source[end - 1] == '\r' || source[end - 1] == '\n')) --end;
    return Span{start, end};
}

std::optional<std::string> inflate_zlib(std::string_view data, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), std::numeric_limits<uInt>::max()));
    std::size_t fed = stream.avail_in;
    char buffer[65536];
    bool ok = false;
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        const std::size_t room = limit - out.size();
        out.append(buffer, std::min(produced, room));
        if (out.size() >= limit) {
            ok = true;
            break;
        }
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (rc == Z_BUF_ERROR && stream.avail_in == 0 && fed < data.size()) {
            const std::size_t more =
                std::min<std::size_t>(data.size() - fed, std::numeric_limits<uInt>::max());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
            stream.avail_in = static_cast<uInt>(more);
            fed += more;
            continue;
        }
        if (rc != Z_OK) break;
        if (stream.avail_in == 0 && produced == 0 && fed >= data.size()) break;  // incomplete
    }
    inflateEnd(&stream);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> undo_png_predictor(std::string_view data, std::size_t row_length,
                                              std::size_t bytes_per_pixel) {
    std::string out;
    if (row_length == 0) return out;
    const std::size_t rows = data.size() / (row_length + 1);
    out.resize(rows * row_length);
    std::string zero(row_length, '\0');
    for (std::size_t r = 0; r < rows; ++r) {
        const auto* in = reinterpret_cast<const unsigned char*>(data.data() + r * (row_length + 1));
        const unsigned type = in[0];
        if (type > 4) return std::nullopt;
        auto* row = reinterpret_cast<unsigned char*>(out.data() + r * row_length);
        const auto* up_row =
            reinterpret_cast<const unsigned char*>(r == 0 ? zero.data() : out.data() + (r - 1) * row_length);
        for (std::size_t i = 0; i < row_length; ++i) {
            const int x = in[1 + i];
            const int left = i >= bytes_per_pixel ? row[i - bytes_per_pixel] : 0;
            const int up = up_row[i];
            const int upper_left = i >= bytes_per_pixel ? up_row[i - bytes_per_pixel] : 0;
            int predicted = 0;
            switch (type) {
                case 0:
                    predicted = 0;
                    break;
                case 1:
                    predicted = left;
                    break;
                case 2:
                    predicted = up;
                    break;
                case 3:
                    predicted = (left + up) / 2;
                    break;
                case 4: {
                    const int p = left + up - upper_left;
                    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upper_left);
                    predicted = (pa <= pb && pa <= pc) ? left : (pb <= pc ? up : upper_left);
                    break;
                }
            }
            row[i] = static_cast<unsigned char>((x + predicted) & 0xFF);
        }
    }
    return out;
}

std::optional<std::string> decode_stream(const std::vector<Entry>& entries, std::string_view value_source,
                                         std::string_view raw) {
    std::vector<std::string> filters;
    if (const Entry* filter = dict_get(entries, "Filter")) {
        if (const auto* name = std::get_if<Name>(&filter->value)) {
            filters.push_back(name->bytes);
        } else if (const auto* array = std::get_if<Array>(&filter->value)) {
            for (const Item& item : array->items) {
                const auto* element = std::get_if<Name>(&item.value);
                if (!element) return std::nullopt;
                filters.push_back(element->bytes);
            }
        } else {
            return std::nullopt;
        }
    }
    const std::vector<Entry>* params = nullptr;
    if (const Entry* parms = dict_get(entries, "DecodeParms")) {
        if (const auto* dict = std::get_if<Dict>(&parms->value)) {
            params = &dict->entries;
        } else if (const auto* array = std::get_if<Array>(&parms->value)) {
            if (!array->items.empty()) {
                if (const auto* first = std::get_if<Dict>(&array->items.front().value))
                    params = &first->entries;
            }
        }
    }

    std::string data(raw);
    for (const std::string& filter : filters) {
        if (filter != "FlateDecode" && filter != "Fl") return std::nullopt;
        auto inflated = inflate_zlib(data);
        if (!inflated) return std::nullopt;
        data = std::move(*inflated);
    }
    if (params) {
        auto number = [&](std::string_view key, std::int64_t fallback) {
            const Entry* entry = dict_get(*params, key);
            return entry ? number_or_default(value_source, entry->value_span, fallback) : fallback;
        };
        const std::int64_t predictor = number("Predictor", 1);
        if (predictor == 1) return data;
        if (predictor < 10) return std::nullopt;
        std::int64_t columns = number("Columns", 1);
        std::int64_t colors = number("Colors", 1);
        const std::int64_t bits = number("BitsPerComponent", 8);
        if (columns < 0 || colors < 0 || bits != 8) return std::nullopt;
        if (columns == 0) columns = 1;
        if (colors == 0) colors = 1;
        if (colors > 4) colors = 4;
        // A row longer than the data holds no whole row; bound it so the product cannot overflow.
        if (static_cast<std::uint64_t>(columns) > data.size() + 1) return std::string{};
        return undo_png_predictor(data, static_cast<std::size_t>(columns * colors),
                                  static_cast<std::size_t>(colors));
    }
    return data;
}

}  // namespace pdf_engine
