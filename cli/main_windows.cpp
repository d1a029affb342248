// The command line on Windows: the same request as on Linux, with the arguments and the
// environment as UTF-8 and the streams in binary mode.

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"
#include "listing/windows_text.h"

namespace {

// The variables the request looks up, read from the wide environment and kept for the run.
class WideEnvironment {
  public:
    const char* Find(const char* name) {
        auto [it, fresh] = values_.try_emplace(name);
        if (fresh) {
            it->second = tardimancer::listing::EnvironmentValue(name);
        }
        return it->second ? it->second->c_str() : nullptr;
    }

  private:
    std::map<std::string, std::optional<std::string>> values_;
};

}  // namespace

// wmain (-municode): a narrow main would get the arguments in the ANSI code page, which maps
// what it cannot hold to look-alikes, so a fullwidth "２０００" would be read as 2000.
int wmain(int argc, wchar_t** argv) {
    // The listing's CR LF goes out as it is, not as CR CR LF, and the messages' LF as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        words.push_back(tardimancer::listing::Utf8FromWide(argv[i]));
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    WideEnvironment environment;
    return tardimancer::cli::Run(
        args, [&environment](const char* name) { return environment.Find(name); }, std::cout,
        std::cerr);
}
