#include "shell/settings/tests/settings_fixture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "gui/div.hpp"
#include "models/model_catalogue.hpp"
#include "shell/ai/setup_actions.hpp"
#include "shell/app_info.hpp"
#include "shell/settings/setting_rows.hpp"
#include "texts/language.hpp"

namespace shell::settings::testing {

bool update_configured = false;

ShortFolder::ShortFolder() {
    char pattern[] = "/tmp/fv-set-XXXXXX";
    path = ::mkdtemp(pattern);
}

ShortFolder::~ShortFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

TempFolder::TempFolder() {
    static int made = 0;
    path = std::filesystem::path(::testing::TempDir()) /
           fmt::format("folvane-settings-{}-{}", ::getpid(), ++made);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<gui::AnyElement> EditorLikeHost::render_settings_page(std::string_view page, gui::App& app) {
    rows_asked.emplace_back(page);
    std::vector<gui::AnyElement> rows;
    if (page != "Pages") return rows;
    for (const char* title : {"Units", "Nudge"})
        rows.push_back(
            setting_row(app, title, std::nullopt, gui::div().w(gui::px(40)).h(gui::px(20)).into_element()));
    return rows;
}

SettingsHarness::SettingsHarness() {
    gui_kit::init(app);
    ui::install_theme(app);
    app.set_url_opener([this](const std::string& target) { opened_urls.push_back(target); });
    // A lasting place, wherever the tests were built: a build under /tmp would read as temporary.
    app.set_global(ai::page::ExecutableLocator{
        [] { return std::optional<std::filesystem::path>("/opt/folvane/bin/folvane"); }});
}

SettingsHarness::~SettingsHarness() {
    texts::set_ui_language(texts::Language::English);
}

gui::AppOptions SettingsHarness::options() {
    gui::AppOptions o;
    o.clock = clock;
    o.text_system = gui_kit::testing::pinned_fonts();
    o.assets = std::make_shared<gui_kit::KitAssets>();
    return o;
}

gui::WindowId SettingsHarness::open(gui::Size size) {
    open_settings_window(app);
    app.run_until_idle();
    if (window().viewport_size() != size) resize(size);
    return window_id();
}

gui::WindowId SettingsHarness::window_id() const {
    return const_cast<gui::App&>(app).global<SettingsWindow>().window;
}

gui::Window& SettingsHarness::window() {
    return *app.window(window_id());
}

void SettingsHarness::redraw() {
    window().refresh();
    app.run_until_idle();
}

void SettingsHarness::resize(gui::Size size) {
    window().resize(size);
    app.run_until_idle();
}

void SettingsHarness::show(SettingsPage page) {
    open_settings_page(app, page);
    app.run_until_idle();
}

std::string SettingsHarness::texts_under(std::string_view id) {
    return gui_kit::testing::texts_under(window(), id);
}

std::shared_ptr<CountingStore> SettingsHarness::install_store(ShellSettings settings) {
    auto store = std::make_shared<CountingStore>(settings);
    app.set_global(SettingsGlobal{store});
    app.run_until_idle();
    return store;
}

namespace {

std::string file_entry(std::string_view name, std::uint64_t size, std::string_view platform = {}) {
    std::string entry = fmt::format("[[model.file]]\nname = \"{}\"\nsize = {}\nsha256 = \"{}\"\n", name, size,
                                    std::string(64, 'a'));
    if (!platform.empty()) entry += fmt::format("platform = \"{}\"\n", platform);
    return entry;
}

std::string model_entry(std::string_view id, std::string_view kind, std::string_view project,
                        std::string_view weights, std::string_view needs = {}) {
    std::string entry = fmt::format(
        "[[model]]\nid = \"{0}\"\nname = \"{0}\"\nversion = \"1\"\nkind = \"{1}\"\nlicence = \"MIT\"\n"
        "weights_licence = \"{3}\"\nproject = \"{2}\"\nsource = \"test\"\n",
        id, kind, project, weights);
    if (!needs.empty()) entry += fmt::format("needs = \"{}\"\n", needs);
    return entry;
}

std::optional<std::string> test_update_server() {
    if (!update_configured) return std::nullopt;
    return "https://updates.folvane.example/update.json";
}

std::optional<std::string> test_update_keys() {
    if (!update_configured) return std::nullopt;
    // The curve's base point: a usable key that signs nothing of ours.
    return "test: WGZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmY=";
}

// The descriptor, with an update configuration a test can switch, and the tests' catalogue.
class Environment : public ::testing::Environment {
  public:
    void SetUp() override {
        // Saved settings, models and logs go to a folder of the test's own.
        static TempFolder data;
        ::setenv("XDG_DATA_HOME", data.path.c_str(), 1);
        static AppInfo info = folvane_app_info();
        info.update_server = &test_update_server;
        info.update_keys = &test_update_keys;
        shell::set_app(info);
        std::string text = "format = 1\nbase_url = \"https://models.invalid\"\n\n";
        text += model_entry("speech-big", "speech", "https://github.com/acme/speech", "MIT") +
                file_entry("big.bin", 1'500'000'000);
        text += model_entry("speech-small", "speech", "https://github.com/acme/speech", "CC-BY-4.0") +
                file_entry("small.bin", 999'500'000);
        text += model_entry("subject", "subject", "https://huggingface.co/people/subject", "Apache-2.0",
                            "runtime") +
                file_entry("s.bin", 3000);
        text += model_entry("runtime", "runtime", "https://example.org/runtime", "MIT") +
                file_entry("r.bin", 2000);
        text +=
            model_entry("elsewhere", "people", "https://github.com/https://github.com/acme/people", "MIT") +
            file_entry("e.bin", 10, "macos-x86_64");
        models::install_model_catalogue(std::move(text));
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace
}  // namespace shell::settings::testing
