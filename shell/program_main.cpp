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
#include "gui/sdl_platform.hpp"
#include "gui_kit/icons.hpp"
#include "platform/single_instance.hpp"
#include "platform/xdg_environment.hpp"
#include "shell/app_identity_record.hpp"
#include "shell/app_info.hpp"
#include "shell/app_logger.hpp"
#include "shell/command_line.hpp"
#include "shell/log_level.hpp"
#include "shell/open_urls.hpp"
#include "shell/panic_note.hpp"
#include "shell/self_test.hpp"
#include "shell/state_loader.hpp"

namespace shell {
namespace {

// No code signing on Linux: the running application is known by its program path alone.
constexpr std::optional<std::string> expected_signing_id = std::nullopt;

int run_mcp_mode() {
    drop_log_records();
    return ai_bridge::run_mcp_server(app_identity_record(), expected_signing_id);
}

int run_self_test_mode() {
    drop_log_records();
    return run_self_test();
}

int run_normal_start(std::span<const std::string_view> raw_arguments, const LaunchStep& on_launched) {
    const base::LogLevel level = parse_log_level();
    open_log_file();
    install_app_logger(level);
    install_panic_hook();

    // Files handed over as "file://" URLs are paths like any other.
    const std::vector<std::string> decoded = decode_file_url_arguments(raw_arguments);
    const std::vector<std::string_view> arguments(decoded.begin(), decoded.end());
    const std::vector<std::filesystem::path> documents = collect_open_args(arguments);
    StateLoader loader = StateLoader::start();
    auto [quit_sender, quit_receiver] = base::mpsc::unbounded<QuitRequest>();
    auto [opened_sender, opened_receiver] = base::mpsc::unbounded<std::vector<std::string>>();

    // A second launch hands its files to the running instance and ends; the first listens for them.
    std::shared_ptr<platform::InstanceServer> instance_server;
    if (auto socket = platform::instance_socket_path()) {
        std::vector<std::string> paths;
        for (const auto& document : documents) paths.push_back(document.string());
        std::error_code cwd_error;
        const auto cwd = std::filesystem::current_path(cwd_error);
        auto claim = platform::claim_single_instance(*socket, platform::existing_regular_files(paths, cwd),
                                                     opened_sender);
        if (!claim) {
            base::log(base::LogLevel::Warn, "shell::instance", claim.error().to_string());
        } else if (std::holds_alternative<platform::HandedOver>(*claim)) {
            return 0;
        } else {
            instance_server = std::move(std::get<std::unique_ptr<platform::InstanceServer>>(*claim));
        }
    }

    auto platform = gui::sdl::SdlPlatform::start();
    if (!platform) {
        const std::string message = platform.error().to_string();
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    {
        gui::AppOptions options;
        options.clipboard = (*platform)->clipboard();
        options.assets = std::make_shared<gui_kit::KitAssets>();
        gui::App app(options);
        (*platform)->attach(app);
        on_launched(
            LaunchState{documents, std::move(loader), std::move(quit_sender), std::move(quit_receiver),
                        std::move(opened_receiver), std::move(instance_server)},
            app);
        if (!app.stopped()) (*platform)->run();
        (*platform)->detach();
    }
    return 0;
}

}  // namespace

int program_main(int argc, char** argv, const LaunchStep& on_launched) {
    // First, before any thread or library reads them: a relative XDG folder is the folder the
    // program was started in, which others may have filled.
    platform::drop_relative_xdg_dirs();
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
    return run_normal_start(arguments, on_launched);
}

}  // namespace shell
