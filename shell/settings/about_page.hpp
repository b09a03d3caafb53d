#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "shell/preferences.hpp"

namespace shell::settings {

// A project's address as its owner/name path when it is on GitHub or Hugging Face.
std::string project_text(std::string_view address);

// One acknowledgement per project of the wanted models.
struct Acknowledgement {
    std::string id;  // the first model of the project
    std::string title;
    std::string project;   // the full address
    std::string licences;  // each distinct weights licence once, joined with ", "
};
std::vector<Acknowledgement> acknowledgements(gui::App& app);

// The About page: one column of the header, the help and update card and the acknowledgements.
std::vector<gui::AnyElement> render_about_page(gui::App& app, const ShellSettings& settings);

// Opens the logs folder, made first when it is missing; nothing without one.
void open_logs_folder(gui::App& app);

}  // namespace shell::settings
