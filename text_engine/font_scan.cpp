#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "base/log.hpp"
#include "text_engine/font_collection.hpp"
#include "text_engine/font_store.hpp"

namespace text_engine {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxFolderDepth = 8;

// Resolves entries as `fs::relative` does, resolving each folder once instead of every path whole: an
// entry that is not a symbolic link resolves to its resolved folder and its own name.
class RelativePaths {
  public:
    explicit RelativePaths(const std::string& folder) : folder_(folder) {
        base_ = fs::weakly_canonical(folder, base_error_);
    }

    // The entry's path relative to the folder; an error when it cannot be resolved.
    fs::path of(const fs::directory_entry& entry, std::error_code& error) {
        std::error_code link_error;
        if (base_error_ || entry.is_symlink(link_error) || link_error)
            return fs::relative(entry.path(), folder_, error);
        const fs::path& parent = entry.path().parent_path();
        if (parent != parent_) {
            parent_ = parent;
            resolved_parent_ = fs::weakly_canonical(parent, parent_error_);
        }
        if (parent_error_) return fs::relative(entry.path(), folder_, error);
        error.clear();
        return (resolved_parent_ / entry.path().filename()).lexically_relative(base_);
    }

  private:
    fs::path folder_;
    fs::path base_;
    std::error_code base_error_;
    fs::path parent_;
    fs::path resolved_parent_;
    std::error_code parent_error_;
};

// Every non-directory entry down to 8 levels below the folder (an entry whose kind cannot be read counts).
void walk_fonts_folder(const std::string& folder, std::set<std::string>& paths) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    fs::recursive_directory_iterator it(
        folder,
        fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied, ec);
    if (ec) return;
    RelativePaths relative(folder);
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code kind_error;
        bool directory = it->is_directory(kind_error);
        if (directory && !kind_error) {
            // A directory at depth d lies d + 1 levels below the folder.
            if (it.depth() + 1 > kMaxFolderDepth) it.disable_recursion_pending();
            continue;
        }
        std::string path = folder;
        if (!path.empty() && path.back() != '/') path.push_back('/');
        path += relative.of(*it, kind_error).string();
        if (kind_error) path = it->path().string();
        paths.insert(path);
    }
}

void add_face(SharedFontStore& store, const std::string& family, FaceRef face) {
    std::string key = lower_family_name(family);
    auto found = store.name_index.find(key);
    std::uint32_t id = 0;
    if (found == store.name_index.end()) {
        id = static_cast<std::uint32_t>(store.families.size());
        store.families.push_back({family, {}, false, nullptr});
        store.name_index.emplace(key, id);
    } else {
        id = found->second;
    }
    store.families[id].faces.push_back(std::move(face));
}

// Faces of a file found only by walking: its names are read from the file itself.
void add_file_faces(SharedFontStore& store, const std::string& path) {
    auto prefix = read_file_prefix(path, 16);
    if (!looks_like_font(prefix)) return;
    auto bytes = read_font_bytes(path);
    if (!bytes) return;
    std::uint32_t count = face_count(bytes->span());
    bool any = false;
    for (std::uint32_t index = 0; index < count; ++index) {
        auto directory = read_sfnt_directory(bytes->span(), index);
        if (!directory) continue;
        std::string family = read_family_name(bytes->span(), *directory);
        if (family.empty()) continue;
        add_face(store, family, FaceRef{path, index, nullptr});
        any = true;
    }
    auto magic = read_u32(prefix, 0).value_or(0);
    bool sfnt_magic = magic == 0x00010000 || magic == make_tag("OTTO") || magic == make_tag("true") ||
                      magic == make_tag("ttcf");
    if (!any && sfnt_magic) {
        base::log(base::LogLevel::Warn, "text_engine", "damaged font skipped: " + path);
    }
}

struct DefaultGeneric {
    GenericFamily kind;
    std::vector<const char*> names;
};

const std::vector<DefaultGeneric>& default_generic_names() {
    static const std::vector<DefaultGeneric> table{
        {GenericFamily::Serif,
         {"Times", "Times New Roman", "DejaVu Serif", "Liberation Serif", "Noto Serif"}},
        {GenericFamily::SansSerif, {"Helvetica", "DejaVu Sans", "Liberation Sans", "Noto Sans"}},
        {GenericFamily::Monospace, {"Courier", "Courier New", "DejaVu Sans Mono", "Liberation Mono"}},
        {GenericFamily::Cursive, {"Apple Chancery"}},
        {GenericFamily::Fantasy, {"Papyrus"}},
        {GenericFamily::SystemUi, {"System Font", ".SF NS", "DejaVu Sans"}},
        {GenericFamily::Emoji, {"Apple Color Emoji", "Noto Color Emoji"}},
        {GenericFamily::Math, {"STIX Two Math", "Noto Sans Math"}},
    };
    return table;
}

std::vector<std::string> system_font_folders() {
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && *data_home != '\0') {
        folders.push_back(std::string(data_home) + "/fonts");
    } else if (home != nullptr && *home != '\0') {
        folders.push_back(std::string(home) + "/.local/share/fonts");
    }
    if (home != nullptr && *home != '\0') folders.push_back(std::string(home) + "/.fonts");
    const char* data_dirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = data_dirs != nullptr && *data_dirs != '\0' ? data_dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (end > start) folders.push_back(dirs.substr(start, end - start) + "/fonts");
        start = end + 1;
    }
    return folders;
}

}  // namespace

FontCollection scan_fonts(FontScanInput input) {
    auto store = std::make_shared<SharedFontStore>();
    store->use_system_aliases = input.use_system_aliases;
    if (input.listed) {
        std::set<std::string> seen;
        for (auto& face : *input.listed) {
            seen.insert(face.path);
            if (face.family) {
                add_face(*store, *face.family, FaceRef{face.path, face.index, face.charset});
                face.charset = nullptr;
            }
        }
        std::set<std::string> walked;
        for (const auto& folder : input.folders) walk_fonts_folder(folder, walked);
        std::set<std::string> unnamed;
        for (const auto& face : *input.listed) {
            if (!face.family) unnamed.insert(face.path);
        }
        for (const auto& path : unnamed) add_file_faces(*store, path);
        for (const auto& path : walked) {
            if (!seen.contains(path)) add_file_faces(*store, path);
        }
    }
    for (auto& face : input.listed.value_or(std::vector<ListedFace>{})) {
        if (face.charset != nullptr) FcCharSetDestroy(static_cast<FcCharSet*>(face.charset));
    }
    for (const auto& generic : default_generic_names()) {
        auto& list = store->generic[static_cast<std::size_t>(generic.kind)];
        for (const char* name : generic.names) {
            auto found = store->name_index.find(lower_family_name(name));
            if (found != store->name_index.end() &&
                std::find(list.begin(), list.end(), found->second) == list.end()) {
                list.push_back(found->second);
            }
        }
    }
    return FontCollection(std::move(store));
}

FontCollection scan_system_fonts() {
    FontScanInput input;
    input.use_system_aliases = true;
    FcConfig* config = nullptr;
    {
        // fontconfig's own initialisation is not safe to race.
        static std::mutex init_mutex;
        std::lock_guard lock(init_mutex);
        if (FcInit()) {
            FcInitBringUptoDate();
            config = FcConfigReference(nullptr);
        }
    }
    if (config != nullptr) {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_CHARSET, nullptr);
        FcFontSet* set = FcFontList(config, pattern, objects);
        if (set != nullptr) {
            std::vector<ListedFace> listed;
            listed.reserve(static_cast<std::size_t>(set->nfont));
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                // Named instances of a variable font share its face; the face itself is listed too.
                if ((index >> 16) != 0) continue;
                ListedFace face;
                face.path = reinterpret_cast<const char*>(file);
                face.index = static_cast<std::uint32_t>(index & 0xFFFF);
                FcChar8* family = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
                    face.family = std::string(reinterpret_cast<const char*>(family));
                }
                FcCharSet* charset = nullptr;
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch) {
                    face.charset = FcCharSetCopy(charset);
                }
                listed.push_back(std::move(face));
            }
            FcFontSetDestroy(set);
            input.listed = std::move(listed);
            input.folders = system_font_folders();
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    return scan_fonts(std::move(input));
}

}  // namespace text_engine

#if defined(__SANITIZE_ADDRESS__)
// fontconfig's initialisation, libhyphen's pattern loader and the D-Bus connection SDL opens for the
// desktop drop a few allocations they never free; they are not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libhyphen.so\nleak:libdbus-1.so\n";
}
#endif
