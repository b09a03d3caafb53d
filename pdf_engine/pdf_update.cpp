#include "pdf_engine/pdf_update.hpp"

#include <fmt/format.h>

#include <vector>

namespace pdf_engine {

void set_object(PdfUpdate& update, std::uint32_t number, std::uint16_t generation, std::string body) {
    update.changed[{number, generation}] = std::move(body);
    if (number != UINT32_MAX && number + 1 > update.next_number) update.next_number = number + 1;
}

std::string write_name(std::string_view bytes) {
    std::string out = "/";
    for (unsigned char c : bytes) {
        if (c <= 0x20 || c >= 0x7F || c == '#' || is_pdf_delimiter(c)) {
            out += fmt::format("#{:02X}", c);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string concat_bytes(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
}

std::string rewrite_dict_entry(std::string_view source, const Dict& dict, std::string_view key,
                               std::optional<std::string_view> value) {
    std::string out;
    std::uint64_t cursor = dict.span.start;
    auto append = [&](std::uint64_t from, std::uint64_t to) {
        if (from < to && to <= source.size()) out.append(source.substr(from, to - from));
    };
    for (const Entry& entry : dict.entries) {
        if (entry.key != key) continue;
        append(cursor, entry.span.start);
        cursor = entry.span.end;
    }
    if (dict.span.end >= 2) append(cursor, dict.span.end - 2);
    while (!out.empty() && is_pdf_white(static_cast<unsigned char>(out.back()))) out.pop_back();
    if (value) {
        out += ' ';
        out += write_name(key);
        out += ' ';
        out += *value;
    }
    out += " >>";
    return out;
}

namespace {

struct XrefRecord {
    std::uint32_t number;
    std::uint16_t generation;
    std::uint64_t offset;
};

// Runs of consecutive numbers: (first, length) and the records of each run.
std::vector<std::pair<std::size_t, std::size_t>> runs_of(const std::vector<XrefRecord>& records) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // (start index, length)
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!runs.empty()) {
            const XrefRecord& previous = records[i - 1];
            if (static_cast<std::uint64_t>(previous.number) + 1 == records[i].number) {
                ++runs.back().second;
                continue;
            }
        }
        runs.emplace_back(i, 1);
    }
    return runs;
}

}  // namespace

std::optional<UpdatedPdf> write_update(const PdfUpdate& update) {
    const PdfFile& file = *update.file;
    const Entry* root = dict_get(file.trailer.entries, "Root");
    const auto* root_ref = root ? std::get_if<Ref>(&root->value) : nullptr;
    if (!root_ref) return std::nullopt;

    UpdatedPdf result;
    std::string& out = result.bytes;
    out.reserve(file.bytes.size() + 4096);
    out.assign(file.bytes);
    if (out.empty() || (out.back() != '\n' && out.back() != '\r')) out.push_back('\n');

    std::vector<XrefRecord> records;
    for (const auto& [id, body] : update.changed) {
        result.offsets[id] = out.size();
        records.push_back({id.first, id.second, out.size()});
        out += fmt::format("{} {} obj\n", id.first, id.second);
        out += body;
        out += "\nendobj\n";
    }
    std::uint64_t size = std::max(update.next_number, file.size);

    std::string tail =
        fmt::format(" /Root {} {} R /Prev {}", root_ref->number, root_ref->generation, file.startxref);
    for (const char* key : {"Info", "ID", "Encrypt"}) {
        const Entry* entry = dict_get(file.trailer.entries, key);
        if (!entry || entry->value_span.end > file.bytes.size() ||
            entry->value_span.start > entry->value_span.end) {
            continue;
        }
        tail += fmt::format(" /{} ", key);
        tail.append(
            file.bytes.substr(entry->value_span.start, entry->value_span.end - entry->value_span.start));
    }

    if (file.newest_is_stream) {
        const std::uint64_t x = size;
        size = x + 1;
        const std::uint64_t q = out.size();
        records.push_back({static_cast<std::uint32_t>(x), 0, q});
        const std::size_t w = q >= 4294967296ULL ? 8 : 4;
        std::string data;
        for (const XrefRecord& record : records) {
            data.push_back('\x01');
            for (std::size_t i = w; i-- > 0;)
                data.push_back(static_cast<char>((record.offset >> (8 * i)) & 0xFF));
            data.push_back(static_cast<char>(record.generation >> 8));
            data.push_back(static_cast<char>(record.generation & 0xFF));
        }
        std::string index;
        for (const auto& [start, length] : runs_of(records)) {
            index += fmt::format("{} {} ", records[start].number, length);
        }
        if (!index.empty()) index.pop_back();
        out +=
            fmt::format("{} 0 obj\n<< /Type /XRef /Size {} /W [1 {} 2] /Index [{}]{} /Length {} >>\nstream\n",
                        x, size, w, index, tail, data.size());
        out += data;
        out += fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", q);
    } else {
        const std::uint64_t q = out.size();
        out += "xref\n";
        // Object 0 heads the free list and is never given an offset.
        std::erase_if(records, [](const XrefRecord& record) { return record.number == 0; });
        for (const auto& [start, length] : runs_of(records)) {
            out += fmt::format("{} {}\n", records[start].number, length);
            for (std::size_t i = start; i < start + length; ++i) {
                out += fmt::format("{:010} {:05} n\r\n", records[i].offset, records[i].generation);
            }
        }
        out += fmt::format("trailer\n<< /Size {}{} >>\nstartxref\n{}\n%%EOF\n", size, tail, q);
    }
    return result;
}

}  // namespace pdf_engine
