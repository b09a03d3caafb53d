#include "quirel_app/editor/library/library_import.hpp"

#include <optional>
#include <string>
#include <system_error>

#include "base/regular_file.hpp"
#include "base/utf8.hpp"
#include "doc_format/library_item.hpp"
#include "quirel_app/editor/library/library_files.hpp"
#include "texts/areas/objects.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::library {
namespace {

// The file's bytes, unless it is no regular file or is larger than an item may be: those are refused
// unread, so neither a FIFO nor a huge file holds up the main thread.
std::optional<std::string> read_item_file(const std::filesystem::path& path) {
    auto bytes = base::read_file_bounded<char>(path, doc_format::max_library_item_bytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->data(), bytes->size());
}

std::string failure_note(const std::filesystem::path& path) {
    const std::filesystem::path last = path.filename();
    if (last.empty() || last == "." || last == "..") return {};
    return base::utf8::sanitize(last.string());
}

}  // namespace

void import_library_items(const std::vector<std::filesystem::path>& paths,
                          gui::WeakEntity<LibrarySheet> sheet, gui::WeakEntity<Editor> editor,
                          gui::App& app) {
    std::optional<std::string> failed;
    std::optional<std::filesystem::path> folder = library_folder();
    std::error_code error;
    if (folder && (std::filesystem::create_directories(*folder, error), error)) folder.reset();
    if (folder) {
        for (const std::filesystem::path& path : paths) {
            const std::optional<std::string> bytes = read_item_file(path);
            const auto item = bytes ? std::optional(doc_format::read_library_item(*bytes)) : std::nullopt;
            if (!item || !*item) {
                failed = failure_note(path);
                continue;
            }
            // A copy that cannot be written is let go without a word.
            (void)write_new_library_file(*folder, (*item)->name, *bytes);
        }
    }
    if (sheet.upgrade()) load_library(app, sheet);
    if (failed && !failed->empty() && editor.upgrade()) {
        const texts::ObjectsTexts& c = texts::current_texts<texts::ObjectsTexts>();
        ui::show_toast({.message = texts::fill_placeholders(c.library_item_unreadable, {{"name", *failed}}),
                        .sticky = true},
                       app);
    }
}

}  // namespace quirel_app::editor::library
