#include "pdf_engine/pdf_object_writer.hpp"

#include <libdeflate.h>

#include <algorithm>

#include "base/fatal.hpp"
#include "base/utf8.hpp"
#include "pdf_engine/pdf_syntax.hpp"

namespace pdf_engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void append_hex(std::string& out, unsigned char byte) {
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

}  // namespace

PdfObjectWriter::PdfObjectWriter(std::size_t capacity) {
    out_.reserve(capacity);
}

PdfObjectWriter& PdfObjectWriter::begin_object(std::int32_t number) {
    if (number <= 0) base::fatal("pdf object numbers are positive");
    const auto index = static_cast<std::size_t>(number);
    if (offsets_.size() <= index) offsets_.resize(index + 1, 0);
    offsets_[index] = out_.size();
    out_ += std::to_string(number);
    out_ += " 0 obj\n";
    return *this;
}

void PdfObjectWriter::end_object() {
    out_ += "\nendobj\n\n";
}

void PdfObjectWriter::separate() {
    if (arrays_.empty() || !arrays_.back()) return;
    if (!first_.back()) out_ += ' ';
    first_.back() = false;
}

void PdfObjectWriter::newline_indent() {
    out_ += '\n';
    out_.append(2 * dict_depth_, ' ');
}

PdfObjectWriter& PdfObjectWriter::begin_dict() {
    separate();
    out_ += "<<";
    arrays_.push_back(false);
    first_.push_back(true);
    ++dict_depth_;
    return *this;
}

PdfObjectWriter& PdfObjectWriter::key(std::string_view name) {
    newline_indent();
    out_ += '/';
    write_name(out_, name);
    out_ += ' ';
    return *this;
}

PdfObjectWriter& PdfObjectWriter::end_dict() {
    --dict_depth_;
    arrays_.pop_back();
    first_.pop_back();
    newline_indent();
    out_ += ">>";
    return *this;
}

PdfObjectWriter& PdfObjectWriter::begin_array() {
    separate();
    out_ += '[';
    arrays_.push_back(true);
    first_.push_back(true);
    return *this;
}

PdfObjectWriter& PdfObjectWriter::end_array() {
    arrays_.pop_back();
    first_.pop_back();
    out_ += ']';
    return *this;
}

PdfObjectWriter& PdfObjectWriter::name(std::string_view name) {
    separate();
    out_ += '/';
    write_name(out_, name);
    return *this;
}

PdfObjectWriter& PdfObjectWriter::number(double value) {
    separate();
    write_number(out_, pdf_coordinate(value));
    return *this;
}

PdfObjectWriter& PdfObjectWriter::numbers(std::initializer_list<double> values) {
    for (double value : values) number(value);
    return *this;
}

PdfObjectWriter& PdfObjectWriter::integer(std::int64_t value) {
    separate();
    out_ += std::to_string(value);
    return *this;
}

PdfObjectWriter& PdfObjectWriter::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
    return *this;
}

PdfObjectWriter& PdfObjectWriter::reference(std::int32_t number) {
    separate();
    out_ += std::to_string(number);
    out_ += " 0 R";
    return *this;
}

PdfObjectWriter& PdfObjectWriter::byte_string(std::string_view bytes) {
    separate();
    write_string(out_, bytes);
    return *this;
}

PdfObjectWriter& PdfObjectWriter::text_string(std::string_view utf8) {
    const bool printable = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte <= 0x7E;
    });
    if (printable) return byte_string(utf8);
    separate();
    out_ += "<FEFF";
    auto unit = [&](std::uint16_t u) {
        append_hex(out_, static_cast<unsigned char>(u >> 8));
        append_hex(out_, static_cast<unsigned char>(u & 0xFF));
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = base::utf8::next(utf8, pos);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            unit(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            unit(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            unit(static_cast<std::uint16_t>(cp));
        }
    }
    out_ += '>';
    return *this;
}

PdfObjectWriter& PdfObjectWriter::begin_stream(std::size_t length) {
    begin_dict();
    key("Length").integer(static_cast<std::int64_t>(length));
    return *this;
}

void PdfObjectWriter::end_stream(std::string_view data) {
    end_dict();
    out_ += "\nstream\n";
    out_ += data;
    out_ += "\nendstream";
}

void write_name(std::string& out, std::string_view name) {
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool delimiter = std::string_view("#%()/<>[]{}").find(c) != std::string_view::npos;
        if (byte < '!' || byte > '~' || delimiter) {
            out += '#';
            append_hex(out, byte);
        } else {
            out += c;
        }
    }
}

namespace {

std::string compress_with(libdeflate_compressor* compressor, std::string_view data, std::string& room) {
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, data.size());
    if (room.size() < bound) room.resize(bound);
    const std::size_t size =
        libdeflate_zlib_compress(compressor, data.data(), data.size(), room.data(), bound);
    if (size == 0) base::fatal("deflate of an in-memory buffer did not fit its bound");
    return std::string(room.data(), size);
}

libdeflate_compressor* new_compressor() {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    if (!compressor) base::fatal("out of memory for a deflate compressor");
    return compressor;
}

}  // namespace

void Deflater::CompressorFree::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

std::string Deflater::deflate(std::string_view data) {
    if (!compressor_) compressor_.reset(new_compressor());
    return compress_with(compressor_.get(), data, room_);
}

std::string deflate6(std::string_view data) {
    return Deflater().deflate(data);
}

}  // namespace pdf_engine
