#include "text_engine/font_bytes.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <span>
#include <tuple>

#include "base/regular_file.hpp"

namespace text_engine {
namespace {

struct FileKey {
    std::string path;
    std::int64_t size = 0;
    std::int64_t mtime_ns = 0;

    friend bool operator<(const FileKey& a, const FileKey& b) {
        return std::tie(a.path, a.size, a.mtime_ns) < std::tie(b.path, b.size, b.mtime_ns);
    }
};

// Process-wide: tabs, background tasks and windows all load faces through here.
struct SharedStore {
    std::mutex mutex;
    std::map<FileKey, std::weak_ptr<const FontBytes>> entries;
};

SharedStore& shared_store() {
    // Kept to the end of the process: a face a render thread lets go while it exits still leaves it.
    static SharedStore& store = *new SharedStore;
    return store;
}

bool read_whole_file(const std::string& path, std::size_t expected, std::vector<std::uint8_t>& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    out.resize(expected);
    std::size_t got = expected == 0 ? 0 : std::fread(out.data(), 1, expected, file);
    std::fclose(file);
    if (got != expected) return false;
    return true;
}

}  // namespace

std::shared_ptr<const FontBytes> read_font_bytes(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    FileKey key{path, static_cast<std::int64_t>(info.st_size),
                static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    SharedStore& store = shared_store();
    {
        std::lock_guard lock(store.mutex);
        auto found = store.entries.find(key);
        if (found != store.entries.end()) {
            if (auto alive = found->second.lock()) return alive;
        }
    }
    auto bytes = std::make_shared<FontBytes>();
    bytes->path = path;
    if (!read_whole_file(path, static_cast<std::size_t>(info.st_size), bytes->bytes)) return nullptr;
    std::lock_guard lock(store.mutex);
    auto& slot = store.entries[key];
    if (auto alive = slot.lock()) return alive;  // another thread read it meanwhile
    slot = bytes;
    // Drop entries whose last holder is gone so the map does not grow with every file ever read.
    for (auto it = store.entries.begin(); it != store.entries.end();) {
        it = it->second.expired() ? store.entries.erase(it) : std::next(it);
    }
    return bytes;
}

std::shared_ptr<const FontBytes> font_bytes_from_memory(std::vector<std::uint8_t> bytes, std::string name) {
    auto result = std::make_shared<FontBytes>();
    result->path = std::move(name);
    result->bytes = std::move(bytes);
    return result;
}

std::vector<std::uint8_t> read_file_prefix(const std::string& path, std::size_t count) {
    // Opened without waiting: a pipe in a fonts folder would otherwise hold up the scan for good.
    auto file = base::RegularFile::open(path);
    if (!file) return {};
    std::vector<std::uint8_t> out(count);
    auto got = file->read_at(0, std::as_writable_bytes(std::span(out)));
    if (!got) return {};
    out.resize(*got);
    return out;
}

}  // namespace text_engine
