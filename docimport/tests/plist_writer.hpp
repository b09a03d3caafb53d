#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace docimport::test {

// Writes small binary property lists for tests: objects are added one by one and refer to
// each other by index; one-byte references and eight-byte offsets.
class PlistWriter {
  public:
    std::uint64_t ascii(std::string_view text) { return add(sized(0x50, text.size()) + std::string(text)); }
    std::uint64_t utf16(std::u16string_view text) {
        std::string body = sized(0x60, text.size());
        for (char16_t unit : text) {
            body.push_back(static_cast<char>(unit >> 8));
            body.push_back(static_cast<char>(unit & 0xFF));
        }
        return add(body);
    }
    std::uint64_t data(std::string_view bytes) { return add(sized(0x40, bytes.size()) + std::string(bytes)); }
    std::uint64_t integer(std::uint8_t value) { return add(std::string{'\x10', static_cast<char>(value)}); }
    std::uint64_t array(const std::vector<std::uint64_t>& items) {
        std::string body = sized(0xA0, items.size());
        for (std::uint64_t item : items) body.push_back(static_cast<char>(item));
        return add(body);
    }
    std::uint64_t dict(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries) {
        std::string body = sized(0xD0, entries.size());
        for (const auto& entry : entries) body.push_back(static_cast<char>(entry.first));
        for (const auto& entry : entries) body.push_back(static_cast<char>(entry.second));
        return add(body);
    }
    // A dictionary of ASCII keys and the given values.
    std::uint64_t dict_of(const std::vector<std::pair<std::string, std::uint64_t>>& entries) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> refs;
        for (const auto& [key, value] : entries) refs.emplace_back(ascii(key), value);
        return dict(refs);
    }

    std::string finish(std::uint64_t top) const {
        std::string out = "bplist00";
        std::vector<std::uint64_t> offsets;
        for (const std::string& object : objects_) {
            offsets.push_back(out.size());
            out += object;
        }
        const std::uint64_t table = out.size();
        for (std::uint64_t offset : offsets) append_be(out, offset, 8);
        out.append(6, '\0');
        out.push_back(8);  // offset size
        out.push_back(1);  // reference size
        append_be(out, objects_.size(), 8);
        append_be(out, top, 8);
        append_be(out, table, 8);
        return out;
    }

  private:
    static void append_be(std::string& out, std::uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    static std::string sized(std::uint8_t kind, std::size_t size) {
        std::string out;
        if (size < 15) {
            out.push_back(static_cast<char>(kind | size));
        } else {
            out.push_back(static_cast<char>(kind | 0x0F));
            out.push_back('\x13');
            append_be(out, size, 8);
        }
        return out;
    }
    std::uint64_t add(std::string object) {
        objects_.push_back(std::move(object));
        return objects_.size() - 1;
    }

    std::vector<std::string> objects_;
};

}  // namespace docimport::test
