#include "quirel_app/startup/launch.hpp"
#include "shell/program_main.hpp"

#ifdef FOLVANE_AI_TEST_APP
#include <string_view>

#include "quirel_app/ai/test_app.hpp"
#endif

int main(int argc, char** argv) {
#ifdef FOLVANE_AI_TEST_APP
    if (argc == 3 && std::string_view(argv[1]) == quirel_app::ai::test_app_flag)
        return quirel_app::ai::run_ai_test_app(argv[2]);
#endif
    return shell::program_main(argc, argv, quirel_app::startup::on_launched);
}
