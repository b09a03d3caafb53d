#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "doc/tests/tamper.hpp"
#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/document/tests/fixtures.hpp"

namespace quirel_app::document {
namespace {

using namespace fixtures;
using doc::fixtures::entries_of;
using doc::fixtures::find_entry;
using doc::fixtures::make_zip;
using doc::fixtures::package_bytes;
using doc::fixtures::patch_declared_size;
using doc::fixtures::RawEntry;
using doc::fixtures::replace_all;
using doc::fixtures::sample_contents;
using Kind = doc::OpenErrorKind::Kind;

std::vector<RawEntry> good_entries() {
    return entries_of(package_bytes(sample_contents()));
}

std::string chunk_name(const std::vector<RawEntry>& entries) {
    for (const RawEntry& entry : entries)
        if (entry.name.starts_with("chunks/") && !entry.name.ends_with("/")) return entry.name;
    return {};
}

// A good file with one more entry, "extras/x", of `size` bytes that claims `claimed`.
std::vector<std::byte> with_claimed_entry(std::size_t size, archive::Compression compression,
                                          std::uint32_t claimed) {
    auto entries = good_entries();
    entries.push_back({"extras/x", std::string(size, 'x'), compression});
    auto zip = make_zip(entries);
    patch_declared_size(zip, "extras/x", claimed);
    return zip;
}

struct Crafted {
    const char* what;
    std::function<std::vector<std::byte>()> bytes;
    Kind kind;
    std::vector<std::string> lines;  // at the info level
};

TEST(DocumentFileRoute, RefusalsAndTheirLogLines) {
    const std::string refused = "a quirel file was refused: ";
    const std::vector<Crafted> cases = {
        {"not a ZIP",
         [] {
             const std::string text = "just some text";
             const auto* begin = reinterpret_cast<const std::byte*>(text.data());
             return std::vector<std::byte>(begin, begin + text.size());
         },
         Kind::Damaged,
         {refused + "not a project file"}},
        {"a deflated mimetype",
         [] {
             auto entries = good_entries();
             entries.front().compression = archive::Compression::Deflate;
             return make_zip(entries);
         },
         Kind::Damaged,
         {refused + "not a project file"}},
        {"200001 entries",
         [] {
             auto entries = good_entries();
             for (int i = 0; entries.size() < 200001; ++i) entries.push_back({fmt::format("d{}/", i), ""});
             return make_zip(entries);
         },
         Kind::Damaged,
         {refused + "over a limit: 200001 entries"}},
        {"a ratio of 1048",
         [] { return with_claimed_entry(2000, archive::Compression::Stored, 2097152); },
         Kind::Damaged,
         {refused + "over a limit: extras/x is packed 1048 to 1"}},
        {"a chunk claiming 2147483649 bytes",
         [] {
             const auto entries = good_entries();
             auto zip = make_zip(entries);
             patch_declared_size(zip, chunk_name(entries), 2147483649u);
             return zip;
         },
         Kind::Damaged,
         {refused + "over a limit: " + chunk_name(good_entries()) + " unpacks to 2147483649 bytes"}},
        {"a repeated chunks/",
         [] {
             auto entries = good_entries();
             entries.push_back({"chunks/", ""});
             entries.push_back({"chunks/", ""});
             return make_zip(entries);
         },
         Kind::Damaged,
         {refused + "damaged: chunks/ twice"}},
        {"data shorter than claimed",
         [] { return with_claimed_entry(500, archive::Compression::Deflate, 600); },
         Kind::Damaged,
         {refused + "damaged: extras/x is not the size it claims"}},
        {"another program's mimetype",
         [] {
             auto entries = good_entries();
             entries.front().data = "application/x-suite-tabula+zip";
             return make_zip(entries);
         },
         Kind::OtherApp,
         {}},
        {"min_reader 3",
         [] {
             auto entries = good_entries();
             RawEntry& manifest = *find_entry(entries, "manifest.json");
             replace_all(manifest.data, "\"version\": 2,\n  \"min_reader\": 2",
                         "\"version\": 3,\n  \"min_reader\": 3");
             return make_zip(entries);
         },
         Kind::Newer,
         {}},
    };

    TempDir dir;
    for (const Crafted& c : cases) {
        write_bytes(dir / "x.qrld", c.bytes());
        const LogCapture log;
        const auto opened = open_file_dispatch(dir / "x.qrld");
        ASSERT_FALSE(opened.has_value()) << c.what;
        EXPECT_EQ(opened.error().kind(), c.kind) << c.what << ": " << opened.error().debug_string();
        EXPECT_EQ(log.messages(), c.lines) << c.what;
    }
}

TEST(DocumentFileRoute, ContentThatDoesNotReadIsLoggedOnce) {
    TempDir dir;
    auto entries = good_entries();
    find_entry(entries, "document.json")->data = R"({"layout":{"pages":7},"settings":{},"assets":{}})";
    write_bytes(dir / "x.qrld", make_zip(entries));
    const LogCapture log;
    EXPECT_EQ(open_file_dispatch(dir / "x.qrld"), std::unexpected(doc::OpenErrorKind::damaged()));
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.messages()[0].starts_with("a quirel document does not hold together: "))
        << log.messages()[0];
}

TEST(DocumentFileRoute, NothingIsLoggedAtTheDefaultLevel) {
    TempDir dir;
    write_file(dir / "x.qrld", "not a zip");
    const LogCapture log(base::LogLevel::Warn);
    EXPECT_EQ(open_file_dispatch(dir / "x.qrld"), std::unexpected(doc::OpenErrorKind::damaged()));
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace quirel_app::document
