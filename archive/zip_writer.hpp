#pragma once

#include "archive/error.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

enum class Compression {
    Stored,
    Deflate,
    Zstd,    // method 93
    Zopfli,  // deflate at the smallest size, slowly
};

// Every default here gives the fixed headers: no general-purpose flags, 1980-01-01 00:00:00, mode 0644 on
// a Unix host, no extra field, no data descriptor.
struct EntryOptions {
    Compression compression = Compression::Deflate;
    // Deflate 1 to 12 (default 6), Zstandard 1 to 22 (default 3), Zopfli iterations (default 15).
    std::optional<int> level;
    std::uint16_t dos_time = 0;
    std::uint16_t dos_date = 0x0021;
    std::uint16_t unix_mode = 0644;
};

inline constexpr int default_deflate_level = 6;
inline constexpr int default_zstd_level = 3;
inline constexpr int default_zopfli_iterations = 15;

class Compressors;

// One entry of a batch given to ZipWriter::add_all.
struct EntryInput {
    std::string_view name;
    std::span<const std::byte> data;
    EntryOptions options;
};

// Where the archive's bytes go.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual std::expected<void, Error> write(std::span<const std::byte> bytes) = 0;
    virtual std::expected<void, Error> flush() { return {}; }
};

// Collects the archive in a growing buffer.
class MemorySink final : public Sink {
  public:
    std::expected<void, Error> write(std::span<const std::byte> bytes) override;
    std::vector<std::byte>& bytes() { return bytes_; }
    std::vector<std::byte> take() { return std::move(bytes_); }

  private:
    std::vector<std::byte> bytes_;
};

// Writes to an open file descriptor that the caller owns, from its current position; the archive's
// offsets count from there, so the descriptor should be at the start of an empty file.
class FdSink final : public Sink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    std::expected<void, Error> write(std::span<const std::byte> bytes) override;
    std::expected<void, Error> flush() override;

  private:
    std::expected<void, Error> write_all(std::span<const std::byte> bytes);
    int fd_;
    std::vector<std::byte> buffer_;
};

// Writes entries one after another with sizes and CRC-32 in each local header, then the central
// directory on finish(). ZIP64 records appear only where a value does not fit the classic fields.
class ZipWriter {
  public:
    explicit ZipWriter(Sink& sink);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // After a failure the writer stays failed: every later call gives the same error.
    std::expected<void, Error> add(std::string_view name, std::span<const std::byte> data,
                                   const EntryOptions& options = {});
    // Adds the entries in order, exactly as add() would one by one; large batches are packed on several
    // threads first, a window of them at a time.
    std::expected<void, Error> add_all(std::span<const EntryInput> entries);
    std::expected<void, Error> finish();

    std::uint64_t bytes_written() const { return offset_; }

  private:
    struct Packed;
    std::expected<void, Error> emit_entry(std::string_view name, std::span<const std::byte> data,
                                          std::span<const std::byte> packed, std::uint32_t crc,
                                          const EntryOptions& options);
    struct Written {
        std::string name;
        std::uint16_t version = 0, flags = 0, method = 0, time = 0, date = 0, mode = 0;
        std::uint32_t crc32 = 0;
        std::uint64_t packed_size = 0, size = 0, offset = 0;
    };

    std::expected<void, Error> emit(std::span<const std::byte> bytes);
    std::expected<void, Error> fail(Error error);
    std::expected<void, Error> write_directory();

    Sink& sink_;
    std::unique_ptr<Compressors> compressors_;
    std::vector<Written> written_;
    std::vector<std::byte> header_;
    std::uint64_t offset_ = 0;
    std::optional<Error> failure_;
    bool finished_ = false;
};

}  // namespace archive
