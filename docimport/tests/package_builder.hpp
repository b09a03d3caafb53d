#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "archive/zip_writer.hpp"

namespace docimport::test {

// A ZIP package made in memory from (name, content) pairs.
inline std::vector<std::uint8_t> make_package(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    archive::MemorySink sink;
    archive::ZipWriter writer(sink);
    for (const auto& [name, content] : entries) {
        const auto data = std::as_bytes(std::span(content.data(), content.size()));
        if (!writer.add(name, data)) return {};
    }
    if (!writer.finish()) return {};
    const std::vector<std::byte> bytes = sink.take();
    std::vector<std::uint8_t> out(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<std::uint8_t>(bytes[i]);
    return out;
}

inline std::string nested(const std::string& open, const std::string& close, int depth,
                          const std::string& inner) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

}  // namespace docimport::test
