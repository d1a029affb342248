#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "cli/check/check.h"
#include "cli/cli_run.h"
#include "cli/verify/verify.h"
#include "cli/verify_file/verify_file.h"
#include "shell/out_of_memory.h"

int main(int argc, char** argv) {
    tardimancer::shell::EndOnOutOfMemory(tardimancer::request::kOutOfMemoryLine);
    // The header's date and time follow the user's LC_TIME forms.
    std::setlocale(LC_TIME, "");
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        const tardimancer::request::Environment environment = [](const char* name) {
            return std::getenv(name);
        };
        return tardimancer::cli::Run(
            args, environment, std::cout, std::cerr,
            [&environment](const tardimancer::request::VerifyPlan& plan, std::string_view text) {
                // Progress only where someone watches it.
                return tardimancer::verify::Verify(plan, text, environment, std::cerr,
                                                   isatty(STDERR_FILENO) == 1);
            },
            [&environment](std::string_view program) {
                return tardimancer::check::CheckProgram(program, environment, std::cout, std::cerr);
            },
            [&environment](const tardimancer::request::VerifyFileAsk& ask) {
                return tardimancer::verify_file::VerifyFile(ask, environment, std::cerr,
                                                            isatty(STDERR_FILENO) == 1);
            });
    } catch (const std::bad_alloc&) {
        const std::string_view line = tardimancer::request::kOutOfMemoryLine;
        std::fwrite(line.data(), 1, line.size(), stderr);
        return tardimancer::request::kExitUnfinished;
    }
}
