#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"

int main(int argc, char** argv) {
    // The header's date and time follow the user's LC_TIME forms.
    std::setlocale(LC_TIME, "");
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        return tardimancer::cli::Run(
            args, [](const char* name) { return std::getenv(name); }, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        const std::string_view line = tardimancer::request::kOutOfMemoryLine;
        std::fwrite(line.data(), 1, line.size(), stderr);
        return tardimancer::request::kExitUnfinished;
    }
}
