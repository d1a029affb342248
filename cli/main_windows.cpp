// The command line on Windows: the same request as on Linux, with the arguments and the
// environment as UTF-8, standard output in binary mode, and the messages as Windows shows them.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"
#include "cli/verify/verify.h"
#include "cli/windows_text.h"
#include "shell/out_of_memory.h"

namespace {

// The variables the request looks up, read from the wide environment and kept for the run.
class WideEnvironment {
  public:
    const char* Find(const char* name) {
        auto [it, fresh] = values_.try_emplace(name);
        if (fresh) {
            it->second = tardimancer::cli::EnvironmentValue(name);
        }
        return it->second ? it->second->c_str() : nullptr;
    }

  private:
    std::map<std::string, std::optional<std::string>> values_;
};

bool MessagesToConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// The messages: to a console as UTF-16, which it shows whatever its code page (an argument
// echoed in a message may be any text); to a file or a pipe as the UTF-8 that Linux writes.
void WriteMessages(const std::string& text) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (!text.empty() && MessagesToConsole()) {
        const std::wstring wide = tardimancer::cli::WideFromUtf8(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

// wmain (-municode): a narrow main would get the arguments in the ANSI code page, which maps
// what it cannot hold to look-alikes, so a fullwidth "２０００" would be read as 2000.
int wmain(int argc, wchar_t** argv) {
    tardimancer::shell::EndOnOutOfMemory(tardimancer::request::kOutOfMemoryLine);
    // The listing's CR LF goes out as it is, not as CR CR LF, and the messages' LF as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        words.push_back(tardimancer::cli::Utf8FromWide(argv[i]));
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    WideEnvironment environment;
    const tardimancer::request::Environment lookup = [&environment](const char* name) {
        return environment.Find(name);
    };
    std::ostringstream messages;
    const int status = tardimancer::cli::Run(
        args, lookup, std::cout, messages,
        [&lookup, &messages](const tardimancer::request::VerifyPlan& plan, std::string_view text) {
            return tardimancer::verify::Verify(plan, text, lookup, messages, MessagesToConsole());
        });
    WriteMessages(messages.str());
    return status;
}
