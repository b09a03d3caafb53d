#pragma once

// Builds small PDF files for tests: numbered object bodies, then a classic table or a
// cross-reference stream, with offsets computed as the file is laid out.

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace pdf_engine::testing {

inline std::string deflate_bytes(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 6);
    out.resize(size);
    return out;
}

struct PdfBuilder {
    std::string bytes = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::map<std::uint32_t, std::uint64_t> offsets;

    PdfBuilder& object(std::uint32_t number, const std::string& body) {
        offsets[number] = bytes.size();
        bytes += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        return *this;
    }

    // A classic table covering 0..max with the given trailer entries (without the brackets).
    std::string finish_classic(const std::string& trailer_entries) {
        const std::uint64_t xref = bytes.size();
        const std::uint32_t size = offsets.empty() ? 1 : offsets.rbegin()->first + 1;
        bytes += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f\r\n";
        for (std::uint32_t n = 1; n < size; ++n) {
            char line[32];
            if (offsets.contains(n)) {
                std::snprintf(line, sizeof line, "%010llu 00000 n\r\n",
                              static_cast<unsigned long long>(offsets[n]));
            } else {
                std::snprintf(line, sizeof line, "0000000000 00000 f\r\n");
            }
            bytes += line;
        }
        bytes += "trailer\n<< /Size " + std::to_string(size) + " " + trailer_entries + " >>\nstartxref\n" +
                 std::to_string(xref) + "\n%%EOF\n";
        return bytes;
    }

    // A cross-reference stream (object `number`) with /W [1 4 2]; `compressed` maps object numbers to
    // (object stream, index) for objects held in object streams.
    std::string finish_stream(
        std::uint32_t number, const std::string& trailer_entries,
        const std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>& compressed = {}) {
        const std::uint64_t xref = bytes.size();
        offsets[number] = xref;
        std::uint32_t size = number + 1;
        for (const auto& [n, where] : compressed) size = std::max(size, n + 1);
        std::string data;
        auto put = [&](std::uint64_t value, int width) {
            for (int i = width - 1; i >= 0; --i) data.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        for (std::uint32_t n = 0; n < size; ++n) {
            if (auto c = compressed.find(n); c != compressed.end()) {
                put(2, 1), put(c->second.first, 4), put(c->second.second, 2);
            } else if (auto o = offsets.find(n); o != offsets.end() && n != 0) {
                put(1, 1), put(o->second, 4), put(0, 2);
            } else {
                put(0, 1), put(0, 4), put(n == 0 ? 65535 : 0, 2);
            }
        }
        const std::string packed = deflate_bytes(data);
        bytes += std::to_string(number) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) +
                 " /W [1 4 2] /Filter /FlateDecode /Length " + std::to_string(packed.size()) + " " +
                 trailer_entries + " >>\nstream\n" + packed + "\nendstream\nendobj\nstartxref\n" +
                 std::to_string(xref) + "\n%%EOF\n";
        return bytes;
    }
};

// An object stream body holding the given objects in order.
inline std::string object_stream_body(const std::map<std::uint32_t, std::string>& objects) {
    std::string header, data;
    for (const auto& [n, body] : objects) {
        header += std::to_string(n) + " " + std::to_string(data.size()) + " ";
        data += body + " ";
    }
    const std::string content = header + data;
    const std::string packed = deflate_bytes(content);
    return "<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
           std::to_string(header.size()) + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
           " >>\nstream\n" + packed + "\nendstream";
}

// A one-page document with some text in a standard font; `extra` objects follow from number 6.
inline std::string simple_document(const std::string& page_size = "0 0 612 792") {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [" + page_size +
                    "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>");
    const std::string content = "0 0 1 rg 0 0 100 100 re f BT /F1 24 Tf 120 700 Td (Hello) Tj ET";
    b.object(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    b.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return b.finish_classic("/Root 1 0 R");
}

}  // namespace pdf_engine::testing
