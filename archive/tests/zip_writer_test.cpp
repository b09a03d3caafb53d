#include "archive/zip_writer.hpp"
#include "archive/declared_count.hpp"
#include "archive/entry.hpp"
#include "archive/tests/zip_test_support.hpp"
#include "archive/zip_reader.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <libdeflate.h>

#include <fmt/format.h>

namespace archive::testing {
namespace {

// The fixed headers: flags 0, 1980-01-01 00:00:00, mode 0644 made on Unix, no extra field, no comment,
// no data descriptor, so sizes and CRC-32 stand in the local header.
TEST(ZipWriter, DefaultsGiveTheFixedHeaders) {
    const std::string json = sample_text(5000);
    const auto zip = write_archive(
        {{"mimetype", "application/x-suite-quirel+zip", with(Compression::Stored)}, {"document.json", json}});
    ASSERT_EQ(get32(zip, 0), 0x04034b50u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t local = local_header_at(zip, i);
        const std::size_t central = central_header_at(zip, i);
        const std::uint16_t method = i == 0 ? 0 : 8;
        EXPECT_EQ(get16(zip, local + 4), i == 0 ? 10 : 20);  // version needed
        EXPECT_EQ(get16(zip, local + 6), 0);                 // flags
        EXPECT_EQ(get16(zip, local + 8), method);
        EXPECT_EQ(get16(zip, local + 10), 0);                         // time
        EXPECT_EQ(get16(zip, local + 12), 0x0021);                    // date
        EXPECT_EQ(get32(zip, local + 14), get32(zip, central + 16));  // crc
        EXPECT_EQ(get32(zip, local + 18), get32(zip, central + 20));  // packed size
        EXPECT_EQ(get32(zip, local + 22), get32(zip, central + 24));  // size
        EXPECT_EQ(get16(zip, local + 28), 0);                         // extra length
        EXPECT_EQ(get16(zip, central + 4) >> 8, 3);                   // made by Unix
        EXPECT_EQ(get16(zip, central + 8), 0);
        EXPECT_EQ(get16(zip, central + 30), 0);  // extra length
        EXPECT_EQ(get16(zip, central + 32), 0);  // comment length
        EXPECT_EQ(get32(zip, central + 38), 0100644u << 16);
    }
    EXPECT_EQ(get32(zip, 14), libdeflate_crc32(0, "application/x-suite-quirel+zip", 30));
    EXPECT_EQ(get32(zip, 22), 30u);
    // The stored mimetype's text stands right after its header.
    EXPECT_EQ(text_of(std::span(zip).subspan(38, 30)), "application/x-suite-quirel+zip");
    const std::size_t end = end_record_at(zip);
    EXPECT_EQ(end + 22, zip.size());  // no archive comment
}

struct MethodCase {
    const char* label;
    EntryOptions options;
    std::uint16_t method;
};

class ZipWriterMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(ZipWriterMethods, RoundTripsEveryMethod) {
    const auto& c = GetParam();
    const std::vector<NamedData> input = {{"empty", "", c.options},
                                          {"small.txt", "hello", c.options},
                                          {"big.xml", sample_text(100000), c.options}};
    const auto zip = write_archive(input);
    auto reader = ZipReader::open_memory(zip);
    ASSERT_TRUE(reader) << reader.error().to_string();
    ASSERT_EQ(reader->entries().size(), input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        const Entry& e = reader->entries()[i];
        EXPECT_EQ(e.name, input[i].name);
        EXPECT_EQ(e.method, c.method);
        EXPECT_EQ(e.size, input[i].data.size());
        EXPECT_EQ(read_whole(*reader, e), input[i].data);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ZipWriterMethods,
                         ::testing::Values(MethodCase{"stored", with(Compression::Stored), 0},
                                           MethodCase{"deflate", with(Compression::Deflate), 8},
                                           MethodCase{"deflate1", with(Compression::Deflate, 1), 8},
                                           MethodCase{"deflate12", with(Compression::Deflate, 12), 8},
                                           MethodCase{"zstd", with(Compression::Zstd), 93},
                                           MethodCase{"zstd19", with(Compression::Zstd, 19), 93},
                                           MethodCase{"zopfli", with(Compression::Zopfli, 2), 8}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ZipWriter, ZopfliIsSmallerThanDeflate) {
    const std::string text = sample_text(50000);
    const auto deflated = write_archive({{"a", text, with(Compression::Deflate)}});
    const auto zopfli = write_archive({{"a", text, with(Compression::Zopfli, 3)}});
    EXPECT_LT(zopfli.size(), deflated.size());
}

// Other tools read what is written here: Info-ZIP's test and Python's zipfile.
TEST(ZipWriter, OtherToolsReadTheArchive) {
    const bool have_unzip = have_tool("unzip");
    const bool have_python = have_tool("python3");
    if (!have_unzip && !have_python) GTEST_SKIP() << "neither unzip nor python3";
    const std::vector<NamedData> input = {
        {"mimetype", "application/epub+zip", with(Compression::Stored)},
        {"OEBPS/content.xhtml", sample_text(100000, 2)},
        {"OEBPS/tiny.css", "p{}", with(Compression::Zopfli, 1)},
        {"OEBPS/picture.png", sample_text(3000, 3), with(Compression::Stored)},
        {"OEBPS/b\xc3\xbc"
         "cher.txt",
         "non-ascii name"}};
    TempDir dir;
    const auto path = dir.write("book.zip", write_archive(input));
    if (have_unzip) {
        const auto [status, output] = run("unzip -t " + path.string());
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("No errors detected"), std::string::npos) << output;
    }
    if (have_python) {
        // Prints each name and the length and a checksum of its data.
        const auto [status, output] =
            run("python3 -c 'import sys,zipfile,zlib\n"
                "z=zipfile.ZipFile(sys.argv[1])\n"
                "for i in z.infolist(): d=z.read(i); print(i.filename, len(d), zlib.crc32(d))' " +
                path.string());
        ASSERT_EQ(status, 0) << output;
        std::string expected;
        for (const auto& e : input) {
            expected += e.name + " " + std::to_string(e.data.size()) + " " +
                        std::to_string(libdeflate_crc32(0, e.data.data(), e.data.size())) + "\n";
        }
        EXPECT_EQ(output, expected);
    }
}

TEST(ZipWriter, NonAsciiNamesAreMarkedUtf8) {
    const auto zip = write_archive({{"plain", "x"}, {"caf\xc3\xa9", "y"}});
    EXPECT_EQ(get16(zip, central_header_at(zip, 0) + 8), 0);
    EXPECT_EQ(get16(zip, central_header_at(zip, 1) + 8), flag_utf8);
}

// Past 65,535 entries the counts move to the ZIP64 end record.
TEST(ZipWriter, ManyEntriesUseZip64EndRecord) {
    constexpr std::size_t count = 70000;
    MemorySink sink;
    ZipWriter writer(sink);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "e/" + std::to_string(i);
        ASSERT_TRUE(
            writer.add(name, std::as_bytes(std::span(name.data(), name.size())), with(Compression::Stored)));
    }
    ASSERT_TRUE(writer.finish());
    const auto zip = sink.take();
    EXPECT_EQ(get16(zip, end_record_at(zip) + 10), 0xFFFF);
    EXPECT_EQ(declared_entry_count(zip), count);

    auto reader = ZipReader::open_memory(zip);
    ASSERT_TRUE(reader) << reader.error().to_string();
    ASSERT_EQ(reader->entries().size(), count);
    const Entry* last = reader->find("e/69999");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(read_whole(*reader, *last), "e/69999");

    TempDir dir;
    const auto path = dir.write("many.zip", zip);
    if (have_tool("unzip")) {
        const auto [status, output] = run("unzip -tqq " + path.string());
        EXPECT_EQ(status, 0) << output.substr(0, 2000);
    }
    if (have_tool("python3")) {
        const auto [status, output] =
            run("python3 -c 'import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); print(len(z.infolist()), "
                "z.read(\"e/123\"))' " +
                path.string());
        EXPECT_EQ(output, "70000 b'e/123'\n");
    }
}

// A sink that writes into a sparse file: long runs of zeros become holes, so an archive past 4 GiB
// costs almost no disk.
class SparseFileSink final : public Sink {
  public:
    explicit SparseFileSink(int fd) : fd_(fd) {}
    std::expected<void, Error> write(std::span<const std::byte> bytes) override {
        if (bytes.size() < (1u << 20)) {
            if (::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset_)) !=
                static_cast<ssize_t>(bytes.size())) {
                return std::unexpected(Error::io("pwrite failed"));
            }
        }
        offset_ += bytes.size();
        return {};
    }

  private:
    int fd_;
    std::uint64_t offset_ = 0;
};

TEST(ZipWriter, OffsetsPastFourGiBUseZip64Fields) {
    constexpr std::size_t big = (std::size_t{4} << 30) + 100;
    void* zeros = ::mmap(nullptr, big, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    TempDir dir;
    const auto path = dir.path() / "big.zip";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    {
        SparseFileSink sink(fd);
        ZipWriter writer(sink);
        ASSERT_TRUE(writer.add("first", bytes_of("before")));
        ASSERT_TRUE(writer.add("zeros.bin", std::span(static_cast<const std::byte*>(zeros), big),
                               with(Compression::Stored)));
        ASSERT_TRUE(writer.add("after.txt", bytes_of(sample_text(1000))));
        ASSERT_TRUE(writer.finish());
    }
    ::close(fd);
    ::munmap(zeros, big);

    auto reader = ZipReader::open_file(path);
    ASSERT_TRUE(reader) << reader.error().to_string();
    ASSERT_EQ(reader->entries().size(), 3u);
    EXPECT_EQ(reader->entries()[1].size, big);
    EXPECT_EQ(reader->entries()[1].packed_size, big);
    EXPECT_GT(reader->entries()[2].local_offset, big);
    EXPECT_EQ(read_whole(*reader, reader->entries()[2]), sample_text(1000));
    // A bounded read of the huge entry stops at the bound.
    std::vector<std::byte> head(4096);
    const auto part = reader->read(reader->entries()[1], head);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->size, head.size());
    EXPECT_FALSE(part->whole);

    if (have_tool("python3")) {
        const auto [status, output] =
            run("python3 -c 'import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); i=z.getinfo(\"zeros.bin\"); "
                "print(i.file_size, z.getinfo(\"after.txt\").header_offset > 2**32, "
                "len(z.read(\"after.txt\")))' " +
                path.string());
        EXPECT_EQ(output, std::to_string(big) + " True 1000\n");
    }
}

class FailingSink final : public Sink {
  public:
    std::expected<void, Error> write(std::span<const std::byte>) override {
        ++calls;
        return std::unexpected(Error::io("disk full"));
    }
    int calls = 0;
};

TEST(ZipWriter, StaysFailedAfterASinkError) {
    FailingSink sink;
    ZipWriter writer(sink);
    const auto first = writer.add("a", bytes_of("x"));
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().kind, ErrorKind::Io);
    EXPECT_EQ(first.error().to_string(), "disk full");
    const auto second = writer.add("b", bytes_of("y"));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().to_string(), "disk full");
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(sink.calls, 1);
}

TEST(ZipWriter, RefusesNamesTooLongForTheHeader) {
    MemorySink sink;
    ZipWriter writer(sink);
    const auto added = writer.add(std::string(70000, 'a'), bytes_of("x"));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().kind, ErrorKind::NameTooLong);
}

// A batch past the threading threshold, over more than one window, packs on several threads and still gives
// the bytes of one add() after another; a bad name in the middle fails where add() would.
TEST(ZipWriter, ABatchWritesWhatSingleAddsWrite) {
    std::vector<std::string> data;
    for (int i = 0; i < 14; ++i) {
        std::string text;
        while (text.size() < 6'000'000) text += fmt::format("line {} of entry {};", text.size(), i);
        data.push_back(std::move(text));
    }
    const Compression methods[] = {Compression::Stored, Compression::Deflate, Compression::Zstd};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < data.size(); ++i) names.push_back(fmt::format("entry-{}", i));
    names[12] = std::string(70000, 'n');

    const auto write = [&](bool batch, std::size_t count) {
        MemorySink sink;
        ZipWriter writer(sink);
        std::vector<EntryInput> inputs;
        for (std::size_t i = 0; i < count; ++i) {
            EntryOptions options;
            options.compression = methods[i % 3];
            inputs.push_back({names[i], std::as_bytes(std::span(data[i])), options});
        }
        std::expected<void, Error> done;
        if (batch)
            done = writer.add_all(inputs);
        else
            for (const EntryInput& input : inputs)
                if (done) done = writer.add(input.name, input.data, input.options);
        if (done) done = writer.finish();
        return std::pair(done ? std::optional<ErrorKind>() : done.error().kind, sink.take());
    };
    const auto whole = write(true, 12);
    EXPECT_FALSE(whole.first);
    EXPECT_EQ(whole.second, write(false, 12).second);
    EXPECT_EQ(ZipReader::open_memory(whole.second).value().entries().size(), 12u);

    const auto failed = write(true, 14);
    EXPECT_EQ(failed.first, ErrorKind::NameTooLong);
    EXPECT_EQ(failed.second, write(false, 14).second);
}

TEST(ZipWriter, FdSinkWritesAFileOthersRead) {
    TempDir dir;
    const auto path = dir.path() / "fd.zip";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const std::string big = sample_text(600000, 9);
    {
        FdSink sink(fd);
        ZipWriter writer(sink);
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(writer.add("small/" + std::to_string(i), bytes_of("tiny")));
        ASSERT_TRUE(writer.add("big", bytes_of(big), with(Compression::Stored)));
        ASSERT_TRUE(writer.finish());
    }
    ::close(fd);
    auto reader = ZipReader::open_file(path);
    ASSERT_TRUE(reader) << reader.error().to_string();
    ASSERT_EQ(reader->entries().size(), 51u);
    EXPECT_EQ(read_whole(*reader, reader->entries()[50]), big);
    EXPECT_EQ(read_whole(*reader, reader->entries()[7]), "tiny");
}

}  // namespace
}  // namespace archive::testing
