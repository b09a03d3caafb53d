#include "quirel_app/document/services/open_services.hpp"

#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/document/open_refusal.hpp"

namespace quirel_app::document {

void install_open_services(editor::EditorServices& services) {
    // The dispatcher reads on the caller's thread and needs nothing of the application.
    services.open_file_dispatch = [](const std::filesystem::path& path, gui::App&) {
        return open_file_dispatch(path);
    };
    services.open_error_text = [](const doc::OpenErrorKind& error) { return open_error_text(error); };
}

}  // namespace quirel_app::document
