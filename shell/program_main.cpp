#include "shell/program_main.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai_bridge/mcp_server.hpp"
#include "ai_bridge/test_host.hpp"
#include "base/channel.hpp"
#include "base/log.hpp"
#include "platform/single_instance.hpp"
#include "shell/app_identity_record.hpp"
#include "shell/app_info.hpp"
#include "shell/app_logger.hpp"
#include "shell/command_line.hpp"
#include "shell/log_level.hpp"
#include "shell/panic_note.hpp"
#include "shell/self_test.hpp"
#include "shell/state_loader.hpp"
#include "texts/language_preference.hpp"
#include "texts/shell_catalogue.hpp"

namespace shell {
namespace {

// No code signing on Linux: the running application is known by its program path alone.
constexpr std::optional<std::string> expected_signing_id = std::nullopt;

// The window's exit status until the window comes in.
constexpr int no_window_status = 2;

struct QuitRequest {};

int run_mcp_mode() {
    drop_log_records();
    return ai_bridge::run_mcp_server(app_identity_record(), expected_signing_id);
}

int run_self_test_mode() {
    drop_log_records();
    return run_self_test();
}

int run_normal_start(std::span<const std::string_view> arguments) {
    const base::LogLevel level = parse_log_level();
    open_log_file();
    install_app_logger(level);
    install_panic_hook();

    const std::vector<std::filesystem::path> documents = collect_open_args(arguments);
    StateLoader loader = StateLoader::start();
    auto quit_request_channel = base::mpsc::unbounded<QuitRequest>();
    auto opened_paths_channel = base::mpsc::unbounded<std::vector<std::string>>();

    // A second launch hands its files to the running instance and ends; the first listens for them.
    std::unique_ptr<platform::InstanceServer> instance_server;
    if (auto socket = platform::instance_socket_path()) {
        std::vector<std::string> paths;
        for (const auto& document : documents) paths.push_back(document.string());
        std::error_code cwd_error;
        const auto cwd = std::filesystem::current_path(cwd_error);
        auto claim = platform::claim_single_instance(*socket, platform::existing_regular_files(paths, cwd),
                                                     opened_paths_channel.first);
        if (!claim) {
            base::log(base::LogLevel::Warn, "shell::instance", claim.error().to_string());
        } else if (std::holds_alternative<platform::HandedOver>(*claim)) {
            return 0;
        } else {
            instance_server = std::move(std::get<std::unique_ptr<platform::InstanceServer>>(*claim));
        }
    }

    // The application object, the open-URLs handler and the launch step come with the window.
    std::optional<AppStateFiles> state = loader.join();
    if (!state) {
        base::log(base::LogLevel::Error, "shell::run", "startup failed");
        return 1;
    }
    const std::uint8_t language_preference = state->preferences.language
                                                 ? static_cast<std::uint8_t>(*state->preferences.language)
                                                 : texts::follow_system_language;
    const std::string_view message =
        texts::texts_of<texts::ShellCatalogue>(texts::launch_language(language_preference))
            .window_not_available;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return no_window_status;
}

}  // namespace

int program_main(int argc, char** argv) {
    set_app(folvane_app_info());
    const std::vector<std::string_view> arguments(argv, argv + argc);
#ifdef FOLVANE_AI_TEST_HOST
    if (ai_bridge::is_test_host_request(arguments)) return ai_bridge::run_ai_test_host(app_identity_record());
#endif
    switch (select_mode(arguments)) {
        case ProgramMode::Mcp:
            return run_mcp_mode();
        case ProgramMode::SelfTest:
            return run_self_test_mode();
        case ProgramMode::Normal:
            break;
    }
    return run_normal_start(arguments);
}

}  // namespace shell
