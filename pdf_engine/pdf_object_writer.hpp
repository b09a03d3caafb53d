#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace pdf_engine {

// Deflate at level 6 in the zlib format, with one compressor made on first use and kept for the
// streams it packs: for one thread at a time. A packed stream takes only its own bytes, however long
// the file keeps it.
class Deflater {
  public:
    std::string deflate(std::string_view data);

  private:
    struct CompressorFree {
        void operator()(libdeflate_compressor* compressor) const;
    };
    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor_;
    std::string room_;  // as large as the largest stream's bound so far
};

// Serialises the objects of one PDF file into one growing buffer and remembers where each object
// starts. Dictionaries put every entry on a line of its own, indented two blanks a level; arrays stay
// on one line. Calls chain: `w.key("Type").name("Font")`.
class PdfObjectWriter {
  public:
    explicit PdfObjectWriter(std::size_t capacity = 8192);

    std::string& bytes() { return out_; }
    const std::string& bytes() const { return out_; }

    // Object numbers come from one counter; the first handed out is `first`.
    void start_numbers(std::int32_t first) { next_ = first; }
    std::int32_t allocate() { return next_++; }
    std::int32_t next_number() const { return next_; }

    // "N 0 obj", a line feed, the value, a line feed, "endobj" and an empty line.
    PdfObjectWriter& begin_object(std::int32_t number);
    void end_object();

    PdfObjectWriter& begin_dict();
    PdfObjectWriter& key(std::string_view name);
    PdfObjectWriter& end_dict();
    PdfObjectWriter& begin_array();
    PdfObjectWriter& end_array();

    PdfObjectWriter& name(std::string_view name);
    // A coordinate or other number in the operand form: 32-bit, whole values as integers.
    PdfObjectWriter& number(double value);
    PdfObjectWriter& integer(std::int64_t value);
    PdfObjectWriter& boolean(bool value);
    PdfObjectWriter& reference(std::int32_t number);
    PdfObjectWriter& byte_string(std::string_view bytes);
    // Literal when all bytes are printable ASCII, else UTF-16BE with a byte order mark, in hexadecimal.
    PdfObjectWriter& text_string(std::string_view utf8);
    PdfObjectWriter& numbers(std::initializer_list<double> values);

    // A stream object's dictionary opens with "Length"; the caller adds the other entries, then
    // `end_stream` closes the dictionary and writes the data.
    PdfObjectWriter& begin_stream(std::size_t length);
    void end_stream(std::string_view data);

    // The zlib format of deflate at level 6, with a compressor kept for the writer's streams.
    std::string deflate(std::string_view data) { return deflater_.deflate(data); }

    // Offsets of the written objects, indexed by number; 0 for numbers not written.
    const std::vector<std::uint64_t>& offsets() const { return offsets_; }

  private:
    void separate();
    void newline_indent();

    std::string out_;
    std::vector<std::uint64_t> offsets_;
    std::int32_t next_ = 1;
    // One entry per open container: true for an array; `first_` tells whether it holds nothing yet.
    std::vector<bool> arrays_;
    std::vector<bool> first_;
    unsigned dict_depth_ = 0;
    Deflater deflater_;
};

// The zlib format of deflate at level 6.
std::string deflate6(std::string_view data);

// A name's bytes as written after the slash: "#" and two hexadecimal digits for delimiters and bytes
// outside "!" to "~".
void write_name(std::string& out, std::string_view name);

}  // namespace pdf_engine
