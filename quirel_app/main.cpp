#include "shell/program_main.hpp"

int main(int argc, char** argv) {
    return shell::program_main(argc, argv);
}
