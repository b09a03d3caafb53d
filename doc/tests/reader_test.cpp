#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>

#include "base/json_write.hpp"
#include "doc/package_reader.hpp"
#include "doc/package_writer.hpp"
#include "doc/tests/tamper.hpp"

namespace doc {
namespace {

using namespace fixtures;

std::string compact(const base::json::Value& value) {
    return base::json::write_compact(value);
}

std::expected<VerifiedPackage, ProjectFileError> open_entries(const std::vector<RawEntry>& entries,
                                                              const PackageLimits& limits = open_limits) {
    return unpack_package(make_zip(entries), limits);
}

std::string first_chunk_key(const PackageContents& contents) {
    return doc_format::chunk_id_hex(contents.chunks.begin()->first);
}

TEST(PackageReader, ReadsBackWhatWasWritten) {
    PackageContents contents = sample_contents();
    contents.created = 77;
    contents.thumbnail = bytes_of("\x89PNG");
    contents.extra.insert("future", json(R"({"a":[1,2]})"));
    contents.part_extra["notes"].insert("note", base::json::Value("kept"));
    contents.chunk_extra[contents.chunks.begin()->first].insert("origin", base::json::Value("scan"));
    contents.others.emplace("extras/readme.txt", bytes_of("keep me"));

    const auto read = unpack_package(package_bytes(contents, 1234), open_limits);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    const PackageContents& back = read->contents;
    EXPECT_EQ(compact(back.document), compact(contents.document));
    ASSERT_EQ(back.parts.size(), 1u);
    EXPECT_EQ(compact(back.parts.at("notes")), compact(contents.parts.at("notes")));
    ASSERT_EQ(back.chunks.size(), contents.chunks.size());
    for (const auto& [id, chunk] : contents.chunks) {
        EXPECT_EQ(back.chunks.at(id).kind, chunk.kind);
        EXPECT_EQ(*back.chunks.at(id).bytes, *chunk.bytes);
    }
    EXPECT_EQ(back.thumbnail, contents.thumbnail);
    EXPECT_EQ(back.created, 77u);
    EXPECT_EQ(read->manifest.modified, 1234u);
    EXPECT_EQ(back.version, 2u);
    EXPECT_FALSE(back.newer);
    EXPECT_FALSE(read->upgraded);
    EXPECT_EQ(back.extra, contents.extra);
    EXPECT_EQ(back.part_extra, contents.part_extra);
    EXPECT_EQ(back.chunk_extra, contents.chunk_extra);
    EXPECT_EQ(back.others, contents.others);

    // Written again, the file is the same byte for byte.
    EXPECT_EQ(package_bytes(back, 1234), package_bytes(contents, 1234));
}

TEST(PackageReader, RefusesWhatIsNoContainerOfOurs) {
    const std::vector<std::byte> text = [] {
        const std::string_view t = "just some text";
        return std::vector<std::byte>(reinterpret_cast<const std::byte*>(t.data()),
                                      reinterpret_cast<const std::byte*>(t.data() + t.size()));
    }();
    EXPECT_EQ(unpack_package({}, open_limits).error(), ProjectFileError::not_a_container());
    EXPECT_EQ(unpack_package(text, open_limits).error(), ProjectFileError::not_a_container());
    EXPECT_EQ(open_entries({}).error(), ProjectFileError::not_a_container());

    auto entries = entries_of(package_bytes(sample_contents()));
    std::swap(entries[0], entries[2]);
    EXPECT_EQ(open_entries(entries).error(), ProjectFileError::not_a_container());
}

struct Tampering {
    std::string what;
    std::function<void(std::vector<RawEntry>&, const PackageContents&)> change;
    std::function<ProjectFileError(const PackageContents&)> expected;
};

ProjectFileError fixed(ProjectFileError error) {
    return error;
}

void set_versions(std::vector<RawEntry>& entries, std::string_view versions) {
    replace_all(find_entry(entries, "manifest.json")->data, "\"version\": 2,\n  \"min_reader\": 2", versions);
}

TEST(PackageReader, TamperedFilesGiveTheirErrors) {
    const std::string chunk_prefix = "chunks/";
    const std::vector<Tampering> cases = {
        {"deflated mimetype", [](auto& e, auto&) { e[0].compression = archive::Compression::Deflate; },
         [](auto&) { return fixed(ProjectFileError::not_a_container()); }},
        {"another app", [](auto& e, auto&) { e[0].data = "application/x-suite-folio+zip"; },
         [](auto&) { return fixed(ProjectFileError::wrong_format("folio")); }},
        {"empty tag", [](auto& e, auto&) { e[0].data = "application/x-suite-+zip"; },
         [](auto&) { return fixed(ProjectFileError::wrong_format("")); }},
        {"short mimetype", [](auto& e, auto&) { e[0].data = "application/zip"; },
         [](auto&) { return fixed(ProjectFileError::not_a_container()); }},
        {"other format",
         [](auto& e, auto&) { replace_all(find_entry(e, "manifest.json")->data, "\"quirel\"", "\"folio\""); },
         [](auto&) { return fixed(ProjectFileError::wrong_format("folio")); }},
        {"needs format 3", [](auto& e, auto&) { set_versions(e, "\"version\": 3,\n  \"min_reader\": 3"); },
         [](auto&) { return fixed(ProjectFileError::too_new(3)); }},
        {"2 readable from 3", [](auto& e, auto&) { set_versions(e, "\"version\": 2,\n  \"min_reader\": 3"); },
         [](auto&) { return fixed(ProjectFileError::damaged("version 2 readable from 3")); }},
        {"1 readable from 2", [](auto& e, auto&) { set_versions(e, "\"version\": 1,\n  \"min_reader\": 2"); },
         [](auto&) { return fixed(ProjectFileError::damaged("version 1 readable from 2")); }},
        {"version 0", [](auto& e, auto&) { set_versions(e, "\"version\": 0,\n  \"min_reader\": 0"); },
         [](auto&) { return fixed(ProjectFileError::damaged("version 0 readable from 0")); }},
        {"no manifest", [](auto& e, auto&) { e.erase(e.begin() + 1); },
         [](auto&) { return fixed(ProjectFileError::damaged("no manifest")); }},
        {"no document", [](auto& e, auto&) { e.erase(e.begin() + 2); },
         [](auto&) { return fixed(ProjectFileError::no_document()); }},
        {"document not JSON", [](auto& e, auto&) { find_entry(e, "document.json")->data += "x"; },
         [](auto&) {
             return fixed(ProjectFileError::bad_document("trailing characters at line 1 column 66"));
         }},
        {"missing part", [](auto& e, auto&) { find_entry(e, "parts/")->name = "parts/other.json"; },
         [](auto&) { return fixed(ProjectFileError::part_missing("notes")); }},
        {"part not JSON", [](auto& e, auto&) { find_entry(e, "parts/")->data = "{"; },
         [](auto&) {
             return fixed(
                 ProjectFileError::bad_part("notes", "EOF while parsing an object at line 1 column 2"));
         }},
        {"missing chunk",
         [=](auto& e, auto&) { e.erase(e.begin() + (find_entry(e, chunk_prefix) - e.data())); },
         [](auto& c) { return ProjectFileError::chunk_missing(first_chunk_key(c)); }},
        {"changed chunk byte", [=](auto& e, auto&) { find_entry(e, chunk_prefix)->data[100] ^= 1; },
         [](auto& c) {
             return ProjectFileError::damaged("chunk " + first_chunk_key(c) + " does not match its content");
         }},
        {"changed byte before a missing chunk",
         [=](auto& e, auto&) {
             RawEntry* first = find_entry(e, chunk_prefix);
             first->data[100] ^= 1;
             e.erase(e.begin() + (first - e.data()) + 1);
         },
         [](auto& c) {
             return ProjectFileError::damaged("chunk " + first_chunk_key(c) + " does not match its content");
         }},
        {"other kind",
         [=](auto& e, auto& c) {
             RawEntry* chunk = find_entry(e, chunk_prefix);
             chunk->name = "chunks/" + first_chunk_key(c) + ".gif";
         },
         [](auto& c) {
             return ProjectFileError::damaged("chunk " + first_chunk_key(c) +
                                              " is not what the manifest says");
         }},
        {"uppercase key",
         [](auto& e, auto& c) {
             std::string upper = first_chunk_key(c);
             for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             replace_all(find_entry(e, "manifest.json")->data, first_chunk_key(c), upper);
         },
         [](auto& c) {
             std::string upper = first_chunk_key(c);
             for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             return ProjectFileError::bad_chunk_id(upper);
         }},
        {"duplicate", [](auto& e, auto&) { e.push_back(e[3]); },
         [](auto&) { return fixed(ProjectFileError::damaged("parts/notes.json twice")); }},
        {"bad entry name",
         [](auto& e, auto&) {
             e.push_back({"../evil", "x"});
         },
         [](auto&) { return fixed(ProjectFileError::damaged("entry name ../evil")); }},
    };
    const PackageContents contents = sample_contents();
    const auto good = entries_of(package_bytes(contents));
    for (const Tampering& c : cases) {
        auto entries = good;
        c.change(entries, contents);
        const auto read = open_entries(entries);
        ASSERT_FALSE(read.has_value()) << c.what;
        EXPECT_EQ(read.error(), c.expected(contents)) << c.what << ": " << read.error().to_string();
    }
}

// Past 16 MiB the entries are read and hashed on several threads: the results and the first error in
// entry order stay those of one thread.
TEST(PackageReader, ALargeDocumentReadsTheSameOnSeveralThreads) {
    PackageContents contents = sample_contents();
    for (std::uint8_t seed = 2; seed < 5; ++seed)
        doc_format::add_chunk(contents.chunks, "jpg", shared_bytes(jpeg_like(7'000'000, seed)));
    const auto good = entries_of(package_bytes(contents));

    const auto read = open_entries(good);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    for (const auto& [id, chunk] : contents.chunks)
        EXPECT_EQ(*read->contents.chunks.at(id).bytes, *chunk.bytes);

    auto changed = good;
    std::vector<std::string> keys;
    for (RawEntry& entry : changed)
        if (entry.name.starts_with("chunks/") && entry.data.size() > 1'000'000) {
            entry.data[entry.data.size() / 2] ^= 1;
            keys.push_back(entry.name.substr(7, entry.name.find('.') - 7));
        }
    const auto damaged = open_entries(changed);
    ASSERT_FALSE(damaged.has_value());
    EXPECT_EQ(damaged.error(),
              ProjectFileError::damaged("chunk " + *std::min_element(keys.begin(), keys.end()) +
                                        " does not match its content"))
        << damaged.error().to_string();
}

TEST(PackageReader, ManifestErrorsKeepTheirOwnPrefix) {
    auto entries = entries_of(package_bytes(sample_contents()));
    replace_all(find_entry(entries, "manifest.json")->data, "\"kind\": \"jpg\"", "\"kind\": \"JPG\"");
    const auto read = open_entries(entries);
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(
        read.error().to_string().starts_with("damaged: manifest: damaged: bad chunk kind JPG at line"))
        << read.error().to_string();

    entries = entries_of(package_bytes(sample_contents()));
    find_entry(entries, "manifest.json")->data += " \n\t x";
    const auto trailing = open_entries(entries);
    ASSERT_FALSE(trailing.has_value());
    EXPECT_TRUE(trailing.error().to_string().starts_with("damaged: manifest: "))
        << trailing.error().to_string();
}

TEST(PackageReader, NewerFormatsThatOldReadersMayReadOpenAndKeepTheirVersion) {
    auto entries = entries_of(package_bytes(sample_contents()));
    set_versions(entries, "\"version\": 4,\n  \"min_reader\": 2");
    auto read = open_entries(entries);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_TRUE(read->contents.newer);
    const auto again = entries_of(package_bytes(read->contents));
    EXPECT_NE(find_entry(const_cast<std::vector<RawEntry>&>(again), "manifest.json")
                  ->data.find("\"version\": 4,\n  \"min_reader\": 2"),
              std::string::npos);
}

TEST(PackageReader, UnlistedEntriesAreDroppedAndFoldersSkipped) {
    PackageContents contents = sample_contents();
    contents.thumbnail = bytes_of("\x89PNG");
    auto entries = entries_of(package_bytes(contents));
    entries.push_back({"parts/unlisted.json", "{}"});
    entries.push_back({"chunks/" + std::string(64, 'b') + ".bin", "x"});
    entries.push_back({"extras/", ""});
    entries.push_back({"extras/readme.txt", "kept"});
    auto read = open_entries(entries);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_EQ(read->contents.parts.size(), 1u);
    EXPECT_EQ(read->contents.chunks.size(), contents.chunks.size());
    EXPECT_EQ(read->contents.others.size(), 1u);
    EXPECT_EQ(read->contents.others.at("extras/readme.txt"), bytes_of("kept"));
    EXPECT_TRUE(read->contents.thumbnail.has_value());

    // A thumbnail the manifest does not name is dropped; one it names but that is gone is simply absent.
    auto unnamed = entries;
    replace_all(find_entry(unnamed, "manifest.json")->data, ",\n  \"thumbnail\": \"thumbnail.png\"", "");
    read = open_entries(unnamed);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_FALSE(read->contents.thumbnail.has_value());
    auto gone = entries;
    gone.erase(gone.begin() + (find_entry(gone, "thumbnail.png") - gone.data()));
    read = open_entries(gone);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_FALSE(read->contents.thumbnail.has_value());
}

TEST(PackageReader, EntriesAreBoundedByTheirDeclaredSizes) {
    const auto good = entries_of(package_bytes(sample_contents()));

    auto big_document = good;
    RawEntry& document = *find_entry(big_document, "document.json");
    document.data = "{\"layout\":{}" + std::string(5242880 - 13, ' ') + "}";
    document.compression = archive::Compression::Deflate;
    EXPECT_EQ(open_entries(big_document, self_test_limits).error(),
              ProjectFileError::limit("document.json unpacks to 5242880 bytes"));

    // Exactly 1 MiB is never judged by its ratio; above it, a bomb is.
    auto edge = good;
    edge.push_back({"extras/zeros", std::string(1048576, '\0'), archive::Compression::Zstd});
    EXPECT_TRUE(open_entries(edge).has_value());
    auto bomb = good;
    bomb.push_back({"extras/bomb", std::string(2000000, '\0'), archive::Compression::Zstd});
    const auto zip = make_zip(bomb);
    const auto packed = archive::ZipReader::open_memory(zip).value().find("extras/bomb")->packed_size;
    EXPECT_EQ(unpack_package(zip, open_limits).error(),
              ProjectFileError::limit(fmt::format("extras/bomb is packed {} to 1", 2000000 / packed)));

    // The running total stops at the first entry that takes it over the limit.
    PackageLimits small_total = open_limits;
    small_total.max_total = 1000;
    const auto file = package_bytes(sample_contents());
    std::uint64_t total = 0;
    const auto reader = archive::ZipReader::open_memory(file);
    for (const auto& entry : reader->entries())
        if ((total += entry.size) > 1000) break;
    EXPECT_EQ(unpack_package(file, small_total).error(),
              ProjectFileError::limit(fmt::format("{} bytes unpacked", total)));
}

TEST(PackageReader, AnEntryThatLiesAboutItsSizeIsRefused) {
    auto entries = entries_of(package_bytes(sample_contents()));
    entries.push_back({"extras/x", std::string(500, 'x'), archive::Compression::Deflate});
    for (const std::uint32_t claimed : {400u, 600u}) {
        auto zip = make_zip(entries);
        patch_declared_size(zip, "extras/x", claimed);
        const auto read = unpack_package(zip, open_limits);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), ProjectFileError::damaged("extras/x is not the size it claims"))
            << claimed << ": " << read.error().to_string();
    }
}

TEST(PackageReader, TooManyEntries) {
    std::vector<RawEntry> entries = entries_of(package_bytes(sample_contents()));
    const std::size_t own = entries.size();
    for (int i = 0; entries.size() < 200001; ++i) entries.push_back({fmt::format("d{}/", i), ""});
    EXPECT_EQ(open_entries(entries).error(), ProjectFileError::limit("200001 entries"));

    // From a file the count is judged on the directory as read.
    TempDir dir;
    PackageLimits limits = open_limits;
    limits.max_entries = own + 1;
    entries.resize(own + 2);
    const auto save = [&] {
        const auto zip = make_zip(entries);
        write_file(dir / "a.qrld", std::string_view(reinterpret_cast<const char*>(zip.data()), zip.size()));
    };
    save();
    EXPECT_EQ(unpack_package_file(dir / "a.qrld", limits).error(),
              ProjectFileError::limit(fmt::format("{} entries", own + 2)));
    entries.pop_back();
    save();
    EXPECT_TRUE(unpack_package_file(dir / "a.qrld", limits).has_value());
}

TEST(PackageReader, FormatOneContentIsUpgraded) {
    auto entries = entries_of(package_bytes(sample_contents()));
    set_versions(entries, "\"version\": 1,\n  \"min_reader\": 1");
    find_entry(entries, "document.json")->data = R"({"layout":{},"pictures":[]})";
    const auto failed = open_entries(entries);
    ASSERT_FALSE(failed.has_value());
    ASSERT_NE(failed.error().get<ProjectFileError::Migration>(), nullptr) << failed.error().to_string();
    EXPECT_EQ(failed.error().get<ProjectFileError::Migration>()->from, 1u);

    find_entry(entries, "document.json")->data = R"({"layout":{},"pictures":{}})";
    const auto read = open_entries(entries);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_TRUE(read->upgraded);
    EXPECT_EQ(read->contents.version, 1u);
    EXPECT_NE(read->contents.document.find("assets"), nullptr);
}

TEST(PackageReader, ReadsAFileSavedToDisk) {
    TempDir dir;
    PackageContents contents = sample_contents();
    ASSERT_TRUE(write_document_package(dir / "a.qrld", contents, nullptr, false).has_value());
    const auto read = unpack_package_file(dir / "a.qrld", open_limits);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_EQ(read->contents.chunks.size(), 2u);
    const auto missing = unpack_package_file(dir / "missing.qrld", open_limits);
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().get<ProjectFileError::Io>(), nullptr) << missing.error().debug_string();
}

}  // namespace
}  // namespace doc
