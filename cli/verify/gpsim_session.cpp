#include "cli/verify/gpsim_session.h"

#include <chrono>

namespace tardimancer::verify {
namespace {

constexpr std::chrono::milliseconds kPatience{60000};
constexpr std::string_view kPrompt = "**gpsim> ";

// The answer's lines as gpsim printed them, less the prompts it puts in front of them.
std::string_view WithoutPrompts(std::string_view line) {
    while (line.starts_with(kPrompt)) {
        line.remove_prefix(kPrompt.size());
    }
    return line;
}

}  // namespace

// -i: no window; -S disable: no source files to look for, only the symbol file.
GpsimSession::GpsimSession(const std::filesystem::path& gpsim, const std::filesystem::path& dir,
                           const InterruptWatch& watch)
    : watch_(watch), process_(gpsim, {"-i", "-S", "disable"}, dir, true) {
    banner_ = Command("");
}

std::string GpsimSession::Command(std::string_view commands) {
    const std::string mark = "tardimancer-mark-" + std::to_string(++marks_);
    pending_ += process_.Write(std::string(commands) + "echo " + mark + "\n", watch_, kPatience);
    return ReadToMark(mark);
}

std::string GpsimSession::ReadToMark(const std::string& mark) {
    std::string answer;
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            const std::string line = pending_.substr(0, end + 1);
            pending_.erase(0, end + 1);
            std::string_view text(line);
            text.remove_suffix(1);
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            if (WithoutPrompts(text) == mark) {
                return answer;
            }
            answer += line;
            continue;
        }
        const auto more = process_.Read(watch_, kPatience);
        if (!more) {
            throw ToolFailure("gpsim ended before it answered: " +
                              answer.substr(answer.size() > 300 ? answer.size() - 300 : 0));
        }
        pending_ += *more;
    }
}

}  // namespace tardimancer::verify
