#include "doc/journal.hpp"

#include <sys/stat.h>

#include <system_error>

#include "base/json_write.hpp"
#include "base/log.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "doc/durable_replace.hpp"
#include "doc/entry_name.hpp"
#include "doc/package_manifest.hpp"
#include "doc/package_writer.hpp"
#include "doc/recovery_store.hpp"
#include "doc_format/manifest.hpp"

namespace doc {

namespace {

constexpr std::string_view log_target = "quirel_app::editor";

std::string chunk_file_name(const doc_format::ChunkId& id, std::string_view kind) {
    return doc_format::chunk_id_hex(id) + "." + std::string(kind);
}

std::optional<JournalFolder> no_journal(const std::string& error) {
    base::log(base::LogLevel::Warn, log_target, "no autosave journal: " + error);
    return std::nullopt;
}

}  // namespace

std::optional<JournalFolder> open_journal_dir(const std::optional<std::filesystem::path>& session_folder,
                                              std::int32_t n) {
    if (!session_folder) return std::nullopt;
    JournalFolder journal{*session_folder / (std::to_string(n) + ".journal"), {}};
    const std::filesystem::path chunks = journal.folder / "chunks";
    if (auto made = create_private_folders(chunks); !made) return no_journal(made.error().text());
    // The journal folder itself must not be a link either: its files are replaced and removed.
    struct stat info {};
    if (::lstat(journal.folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return no_journal(last_system_error("cannot open", journal.folder).text());
    }
    std::error_code error;
    std::filesystem::directory_iterator listing(chunks, error);
    if (error) return no_journal("cannot list " + chunks.string() + ": " + error.message());
    for (auto it = listing; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) return no_journal("cannot list " + chunks.string() + ": " + error.message());
        const std::string name = it->path().filename().string();
        if (!base::utf8::is_valid(name)) continue;
        auto entry = parse_entry_name("chunks/" + name);
        if (!entry || entry->cls != EntryName::Class::Chunk) continue;
        journal.known_chunks.insert_or_assign(entry->chunk_id, entry->kind);
    }
    return journal;
}

std::optional<JournalFolder> open_journal_dir(std::int32_t n) {
    return open_journal_dir(recovery_folder(), n);
}

bool journal_has_state(const std::filesystem::path& journal_folder) {
    struct stat info {};
    return ::lstat((journal_folder / "state.json").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string journal_state_text(const doc_format::PackageManifest& manifest, const PackageContents& contents) {
    std::string text = "{\"manifest\":";
    doc_format::write_manifest_json(manifest, text);
    text += ",\"document\":";
    base::json::write_compact(contents.document, text);
    text += ",\"parts\":{";
    bool first = true;
    for (const auto& [name, value] : contents.parts) {
        if (!first) text += ',';
        first = false;
        base::json::write_string(name, text);
        text += ':';
        base::json::write_compact(value, text);
    }
    text += "}}";
    return text;
}

std::expected<void, ProjectFileError> write_journal(JournalFolder& journal, const PackageContents& contents,
                                                    const FileReplacer& replace) {
    const auto write = [&](const std::filesystem::path& path, std::string_view bytes) {
        return replace ? replace(path, bytes) : replace_file_durably(path, bytes);
    };
    const std::filesystem::path chunks = journal.folder / "chunks";
    for (const auto& [id, chunk] : contents.chunks) {
        const auto known = journal.known_chunks.find(id);
        if (known != journal.known_chunks.end() && known->second == chunk.kind) continue;
        const auto& bytes = *chunk.bytes;
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (auto written = write(chunks / chunk_file_name(id, chunk.kind), view); !written)
            return std::unexpected(ProjectFileError::io(std::move(written.error())));
        journal.known_chunks.insert_or_assign(id, chunk.kind);
    }
    BASE_TRY_INTO(manifest, build_package_manifest(contents, seconds_now()));
    if (auto written = write(journal.folder / "state.json", journal_state_text(*manifest, contents));
        !written)
        return std::unexpected(ProjectFileError::io(std::move(written.error())));
    for (auto it = journal.known_chunks.begin(); it != journal.known_chunks.end();) {
        if (contents.chunks.contains(it->first)) {
            ++it;
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove(chunks / chunk_file_name(it->first, it->second), ignored);
        it = journal.known_chunks.erase(it);
    }
    return {};
}

}  // namespace doc
