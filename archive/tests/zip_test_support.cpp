#include "archive/tests/zip_test_support.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>

namespace archive::testing {

std::string sample_text(std::size_t size, unsigned seed) {
    static constexpr std::array<std::string_view, 16> words = {
        "<w:p>", "</w:p>",    "<w:r w:rsidR=\"00A1\">", "text", "layout", "frame", "the",
        "of",    "paragraph", "style=\"body\"",         " ",    " ",      "\n",    "column",
        "42",    "page"};
    std::mt19937 random(seed);
    std::string out;
    out.reserve(size + 32);
    while (out.size() < size) {
        out += words[random() % words.size()];
        if (random() % 8 == 0) out.push_back(static_cast<char>('a' + random() % 26));
    }
    out.resize(size);
    return out;
}

std::vector<std::byte> write_archive(const std::vector<NamedData>& entries) {
    MemorySink sink;
    ZipWriter writer(sink);
    for (const auto& e : entries) {
        const auto added =
            writer.add(e.name, std::as_bytes(std::span(e.data.data(), e.data.size())), e.options);
        EXPECT_TRUE(added) << added.error().to_string();
    }
    const auto finished = writer.finish();
    EXPECT_TRUE(finished) << finished.error().to_string();
    return sink.take();
}

std::string read_whole(const ZipReader& reader, const Entry& entry) {
    std::vector<std::byte> out(static_cast<std::size_t>(entry.size) + 1);
    const auto read = reader.read(entry, out);
    if (!read) {
        ADD_FAILURE() << entry.name << ": " << read.error().to_string();
        return {};
    }
    EXPECT_TRUE(read->whole) << entry.name;
    return text_of(std::span(out).first(read->size));
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "archive-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, std::span<const std::byte> bytes) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

bool have_tool(const char* name) {
    return run(std::string("command -v ") + name + " >/dev/null 2>&1").first == 0;
}

std::pair<int, std::string> run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed"};
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::uint16_t get16(const std::vector<std::byte>& b, std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(b.at(at)) |
                                      std::to_integer<unsigned>(b.at(at + 1)) << 8);
}

std::uint32_t get32(const std::vector<std::byte>& b, std::size_t at) {
    return get16(b, at) | static_cast<std::uint32_t>(get16(b, at + 2)) << 16;
}

void put16(std::vector<std::byte>& b, std::size_t at, std::uint16_t v) {
    b.at(at) = static_cast<std::byte>(v);
    b.at(at + 1) = static_cast<std::byte>(v >> 8);
}

void put32(std::vector<std::byte>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::size_t end_record_at(const std::vector<std::byte>& b) {
    for (std::size_t at = b.size() - 22;; --at) {
        if (get32(b, at) == 0x06054b50) return at;
        if (at == 0) break;
    }
    ADD_FAILURE() << "no end record";
    return 0;
}

std::size_t central_header_at(const std::vector<std::byte>& b, std::size_t index) {
    std::size_t at = get32(b, end_record_at(b) + 16);
    for (std::size_t i = 0; i < index; ++i)
        at += 46 + get16(b, at + 28) + get16(b, at + 30) + get16(b, at + 32);
    return at;
}

std::size_t local_header_at(const std::vector<std::byte>& b, std::size_t index) {
    return get32(b, central_header_at(b, index) + 42);
}

}  // namespace archive::testing
