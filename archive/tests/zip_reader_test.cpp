#include "archive/zip_reader.hpp"
#include "archive/declared_count.hpp"
#include "archive/entry.hpp"
#include "archive/tests/zip_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace archive::testing {
namespace {

std::vector<std::byte> two_entry_archive(Compression compression = Compression::Deflate) {
    return write_archive({{"a.xml", sample_text(20000, 4), with(compression)},
                          {"b.xml", sample_text(30000, 5), with(compression)}});
}

ErrorKind open_failure(const std::vector<std::byte>& bytes) {
    auto reader = ZipReader::open_memory(bytes);
    EXPECT_FALSE(reader);
    return reader ? ErrorKind::Io : reader.error().kind;
}

struct Damage {
    const char* label;
    std::function<void(std::vector<std::byte>&)> apply;
};

// Every way of breaking the end record or the directory gives "no archive".
TEST(ZipReader, UnreadableDirectoryIsNoArchive) {
    const std::vector<Damage> cases = {
        {"empty", [](auto& b) { b.clear(); }},
        {"text", [](auto& b) { b = bytes_of("just some text, long enough to hold an end record"); }},
        {"directory past the end",
         [](auto& b) { put32(b, end_record_at(b) + 16, static_cast<std::uint32_t>(b.size())); }},
        {"more entries than the directory holds", [](auto& b) { put16(b, end_record_at(b) + 10, 3); }},
        {"directory cut short",
         [](auto& b) { put32(b, end_record_at(b) + 12, get32(b, end_record_at(b) + 12) - 10); }},
        {"bad central signature", [](auto& b) { put32(b, central_header_at(b, 1), 0x12345678); }},
        {"zip64 count without zip64 record", [](auto& b) { put16(b, end_record_at(b) + 10, 0xFFFF); }},
        {"split archive", [](auto& b) { put16(b, end_record_at(b) + 4, 1); }},
        {"name runs past the directory", [](auto& b) { put16(b, central_header_at(b, 1) + 28, 5000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto bytes = two_entry_archive();
        c.apply(bytes);
        EXPECT_EQ(open_failure(bytes), ErrorKind::NoArchive);
    }
    auto no_end = two_entry_archive();
    no_end.resize(no_end.size() - 22);
    auto reader = ZipReader::open_memory(no_end);
    ASSERT_FALSE(reader);
    EXPECT_EQ(reader.error().to_string(), "not a zip archive: no end of central directory record");
}

TEST(ZipReader, EmptyArchiveAndCommentOpen) {
    auto empty = write_archive({});
    auto reader = ZipReader::open_memory(empty);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->entries().empty());

    auto commented = two_entry_archive();
    const std::string comment = "a comment that holds PK\x05\x06 without being a record";
    put16(commented, end_record_at(commented) + 20, static_cast<std::uint16_t>(comment.size()));
    for (char c : comment) commented.push_back(static_cast<std::byte>(c));
    auto with_comment = ZipReader::open_memory(commented);
    ASSERT_TRUE(with_comment) << with_comment.error().to_string();
    EXPECT_EQ(with_comment->entries().size(), 2u);
}

TEST(ZipReader, FileAndMemoryGiveTheSame) {
    const auto bytes = two_entry_archive();
    TempDir dir;
    const auto path = dir.write("two.zip", bytes);
    auto from_file = ZipReader::open_file(path);
    auto from_memory = ZipReader::open_bytes(bytes);
    ASSERT_TRUE(from_file && from_memory);
    ASSERT_EQ(from_file->entries().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Entry& f = from_file->entries()[i];
        const Entry& m = from_memory->entries()[i];
        EXPECT_EQ(f.name, m.name);
        EXPECT_EQ(f.crc32, m.crc32);
        EXPECT_EQ(f.packed_size, m.packed_size);
        EXPECT_EQ(f.local_offset, m.local_offset);
        EXPECT_EQ(read_whole(*from_file, f), read_whole(*from_memory, m));
        EXPECT_EQ(from_file->data_offset(f), from_memory->data_offset(m));
    }
    auto missing = ZipReader::open_file(dir.path() / "none.zip");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Io);
}

TEST(ZipReader, NamesAreUtf8OrCodePage437) {
    const auto bytes = write_archive({{"\x81"
                                       "ber \x9b.txt",
                                       "cp437"},
                                      {"caf\xc3\xa9.txt", "utf8"},
                                      {"dup", "1"},
                                      {"dup", "2"}});
    auto reader = ZipReader::open_memory(bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->entries()[0].name,
              "\xc3\xbc"
              "ber \xc2\xa2.txt");
    EXPECT_EQ(reader->entries()[0].raw_name,
              "\x81"
              "ber \x9b.txt");
    EXPECT_EQ(reader->entries()[1].name, "caf\xc3\xa9.txt");
    const Entry* found = reader->find(
        "\xc3\xbc"
        "ber \xc2\xa2.txt");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(read_whole(*reader, *found), "cp437");
    const Entry* dup = reader->find("dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(read_whole(*reader, *dup), "1");  // the first of two
    EXPECT_EQ(reader->find("DUP"), nullptr);
}

class ZipReaderBounds : public ::testing::TestWithParam<Compression> {};

// The bound is the caller's buffer: output stops there, and a cut entry is never CRC-checked.
TEST_P(ZipReaderBounds, OutputStopsAtTheBuffer) {
    const std::string text = sample_text(100000, 6);
    auto bytes = write_archive({{"t", text, with(GetParam())}});
    // Spoil the CRC: only reads that reach the end of the data may notice.
    const std::uint32_t crc = get32(bytes, central_header_at(bytes, 0) + 16);
    put32(bytes, central_header_at(bytes, 0) + 16, crc ^ 1);
    put32(bytes, local_header_at(bytes, 0) + 14, crc ^ 1);
    auto reader = ZipReader::open_memory(bytes);
    ASSERT_TRUE(reader);
    const Entry& e = reader->entries()[0];
    for (std::size_t bound : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, text.size() - 1}) {
        std::vector<std::byte> out(bound);
        const auto read = reader->read(e, out);
        ASSERT_TRUE(read) << bound << ": " << read.error().to_string();
        EXPECT_EQ(read->size, bound);
        EXPECT_FALSE(read->whole);
        EXPECT_EQ(text_of(out), text.substr(0, bound));
    }
    for (std::size_t bound : {text.size(), text.size() + 1}) {
        std::vector<std::byte> out(bound);
        const auto read = reader->read(e, out);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, ErrorKind::DataError);
        EXPECT_EQ(read.error().to_string(), "crc-32 mismatch");
        EXPECT_EQ(read.error().entry, "t");
    }
}

// Sizes in the headers that lie: reading within declared + 1 shows the lie and costs one byte more.
TEST_P(ZipReaderBounds, LyingSizesStayWithinTheBound) {
    const std::string text = sample_text(50000, 7);
    for (const std::uint32_t declared : {std::uint32_t{100}, std::uint32_t{80000}}) {
        auto bytes = write_archive({{"t", text, with(GetParam())}});
        put32(bytes, central_header_at(bytes, 0) + 24, declared);
        put32(bytes, local_header_at(bytes, 0) + 22, declared);
        auto reader = ZipReader::open_memory(bytes);
        ASSERT_TRUE(reader);
        std::vector<std::byte> out(declared + 1);
        const auto read = reader->read(reader->entries()[0], out);
        ASSERT_TRUE(read) << read.error().to_string();
        EXPECT_EQ(read->size, std::min<std::size_t>(declared + 1, text.size()));
        EXPECT_EQ(read->whole, declared > text.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ZipReaderBounds,
                         ::testing::Values(Compression::Stored, Compression::Deflate, Compression::Zstd),
                         [](const auto& info) {
                             return std::string(info.param == Compression::Stored    ? "stored"
                                                : info.param == Compression::Deflate ? "deflate"
                                                                                     : "zstd");
                         });

// 64 MiB of zeros packs to well under a megabyte; a bounded read stops at the bound at once.
TEST(ZipReader, RatioBombStopsAtTheBound) {
    const std::string zeros(64u << 20, '\0');
    for (const auto compression : {Compression::Deflate, Compression::Zstd}) {
        auto bytes = write_archive({{"bomb", zeros, with(compression, 1)}});
        // And it claims to be tiny.
        put32(bytes, central_header_at(bytes, 0) + 24, 10);
        put32(bytes, local_header_at(bytes, 0) + 22, 10);
        auto reader = ZipReader::open_memory(bytes);
        ASSERT_TRUE(reader);
        const Entry& e = reader->entries()[0];
        EXPECT_LT(e.packed_size, 1u << 20);
        std::vector<std::byte> out(e.size + 1);
        const auto read = reader->read(e, out);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size, 11u);
        EXPECT_FALSE(read->whole);
    }
}

TEST(ZipReader, CorruptDataIsADataError) {
    for (const auto compression : {Compression::Deflate, Compression::Zstd}) {
        SCOPED_TRACE(static_cast<int>(compression));
        auto garbled = write_archive({{"t", sample_text(20000, 8), with(compression)}});
        const std::size_t data = local_header_at(garbled, 0) + 30 + 1;
        for (std::size_t i = 0; i < 40; ++i) garbled[data + i] = std::byte{0xFF};
        auto reader = ZipReader::open_memory(garbled);
        ASSERT_TRUE(reader);
        std::vector<std::byte> out(20001);
        auto read = reader->read(reader->entries()[0], out);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, ErrorKind::DataError);

        // Packed data that stops early.
        auto cut = write_archive({{"t", sample_text(20000, 8), with(compression)}});
        const std::uint32_t packed = get32(cut, central_header_at(cut, 0) + 20);
        put32(cut, central_header_at(cut, 0) + 20, packed / 2);
        put32(cut, local_header_at(cut, 0) + 18, packed / 2);
        auto cut_reader = ZipReader::open_memory(cut);
        ASSERT_TRUE(cut_reader);
        read = cut_reader->read(cut_reader->entries()[0], out);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, ErrorKind::DataError);
        EXPECT_NE(read.error().to_string().find("ends early"), std::string::npos) << read.error().to_string();
    }
}

TEST(ZipReader, EncryptedAndUnknownMethodsAreReportedAsSuch) {
    auto encrypted = two_entry_archive();
    put16(encrypted, central_header_at(encrypted, 1) + 8, flag_encrypted);
    put16(encrypted, local_header_at(encrypted, 1) + 6, flag_encrypted);
    auto reader = ZipReader::open_memory(encrypted);
    ASSERT_TRUE(reader);
    std::vector<std::byte> out(40000);
    EXPECT_TRUE(reader->read(reader->entries()[0], out));
    auto read = reader->read(reader->entries()[1], out);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, ErrorKind::Encrypted);
    EXPECT_EQ(read.error().to_string(), "b.xml is encrypted");
    EXPECT_FALSE(reader->data_offset(reader->entries()[1]));

    auto unknown = two_entry_archive();
    put16(unknown, central_header_at(unknown, 0) + 10, 12);
    put16(unknown, local_header_at(unknown, 0) + 8, 12);
    auto unknown_reader = ZipReader::open_memory(unknown);
    ASSERT_TRUE(unknown_reader);
    EXPECT_EQ(unknown_reader->entries()[0].method, 12);
    read = unknown_reader->read(unknown_reader->entries()[0], out);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, ErrorKind::UnsupportedMethod);
    EXPECT_EQ(read.error().to_string(), "a.xml uses compression method 12, which is not supported");
}

TEST(ZipReader, LocalHeadersAreCheckedAgainstTheDirectory) {
    const std::vector<Damage> cases = {
        {"bad signature", [](auto& b) { put32(b, local_header_at(b, 1), 0x04034b51); }},
        {"other method", [](auto& b) { put16(b, local_header_at(b, 1) + 8, 0); }},
        {"other crc", [](auto& b) { put32(b, local_header_at(b, 1) + 14, 1234); }},
        {"other size", [](auto& b) { put32(b, local_header_at(b, 1) + 22, 1234); }},
        {"other name", [](auto& b) { b[local_header_at(b, 1) + 30] = std::byte{'z'}; }},
        {"zero sizes without a data descriptor",
         [](auto& b) {
             for (std::size_t f : {14, 18, 22}) put32(b, local_header_at(b, 1) + f, 0);
         }},
        {"offset past the directory", [](auto& b) { put32(b, central_header_at(b, 1) + 42, 0x7FFFFFF0); }},
        {"two entries on one header",
         [](auto& b) { put32(b, central_header_at(b, 1) + 42, get32(b, central_header_at(b, 0) + 42)); }},
        {"data runs into the next entry",
         [](auto& b) {
             const std::uint32_t packed = get32(b, central_header_at(b, 0) + 20) + 40;
             put32(b, central_header_at(b, 0) + 20, packed);
             put32(b, local_header_at(b, 0) + 18, packed);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto bytes = two_entry_archive();
        c.apply(bytes);
        auto reader = ZipReader::open_memory(bytes);
        ASSERT_TRUE(reader) << reader.error().to_string();
        const std::size_t damaged = std::string_view(c.label) == "data runs into the next entry" ? 0 : 1;
        std::vector<std::byte> out(40000);
        const auto read = reader->read(reader->entries()[damaged], out);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, ErrorKind::DamagedHeader) << read.error().to_string();
        EXPECT_FALSE(reader->data_offset(reader->entries()[damaged]));
    }
}

// Writers that stream set flag bit 3 and leave zeros in the local header; the directory is what counts.
TEST(ZipReader, DataDescriptorEntriesWithZeroLocalFieldsRead) {
    auto bytes = two_entry_archive();
    const std::size_t local = local_header_at(bytes, 1);
    put16(bytes, local + 6, flag_data_descriptor);
    put16(bytes, central_header_at(bytes, 1) + 8, flag_data_descriptor);
    for (std::size_t f : {14, 18, 22}) put32(bytes, local + f, 0);
    auto reader = ZipReader::open_memory(bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(read_whole(*reader, reader->entries()[1]), sample_text(30000, 5));
}

TEST(ZipReader, DeclaredCountComesFromTheEndRecords) {
    EXPECT_EQ(declared_entry_count(bytes_of("")), std::nullopt);
    EXPECT_EQ(declared_entry_count(bytes_of("no archive here at all, none")), std::nullopt);
    auto bytes = two_entry_archive();
    EXPECT_EQ(declared_entry_count(bytes), 2u);
    put16(bytes, end_record_at(bytes) + 10, 20001);
    EXPECT_EQ(declared_entry_count(bytes), 20001u);
    put16(bytes, end_record_at(bytes) + 10, 0xFFFF);
    EXPECT_EQ(declared_entry_count(bytes), std::nullopt);  // no ZIP64 record to point to
    // A record cut right after its count field.
    auto cut = two_entry_archive();
    cut.resize(end_record_at(cut) + 12);
    EXPECT_EQ(declared_entry_count(cut), 2u);
    cut.resize(cut.size() - 1);
    EXPECT_EQ(declared_entry_count(cut), std::nullopt);
}

}  // namespace
}  // namespace archive::testing
