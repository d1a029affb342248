#include "cli/verify/gpsim_session.h"

#include "cli/verify/tool_output.h"

namespace tardimancer::verify {
namespace {

constexpr std::string_view kPrompt = "**gpsim> ";
// Far more than any answer of the verifier's batches (a PIC18's `dump r` is some 20 kB).
constexpr std::size_t kLongestAnswer = std::size_t{16} << 20;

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
    banner_ = Command("", kBannerBound);
    if (GpsimVersion(banner_).empty()) {
        throw ToolFailure(gpsim.string() +
                          " does not start as gpsim does: " + banner_.substr(0, 200));
    }
}

std::string GpsimSession::Command(std::string_view commands, std::chrono::milliseconds allowed) {
    const Deadline deadline = Deadline::After(allowed);
    const std::string mark = "tardimancer-mark-" + std::to_string(++marks_);
    pending_ += process_.Write(std::string(commands) + "echo " + mark + "\n", watch_, deadline);
    return ReadToMark(mark, deadline);
}

std::string GpsimSession::ReadToMark(const std::string& mark, const Deadline& deadline) {
    std::string answer;
    std::size_t start = 0;  // of the first line of `pending_` not yet looked at
    for (;;) {
        const std::size_t end = pending_.find('\n', start);
        if (end != std::string::npos) {
            std::string_view text(pending_.data() + start, end - start);
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            if (WithoutPrompts(text) == mark) {
                answer.append(pending_, 0, start);
                pending_.erase(0, end + 1);
                return answer;
            }
            start = end + 1;
            continue;
        }
        if (pending_.size() > kLongestAnswer) {
            throw ToolFailure("gpsim printed more than " + std::to_string(kLongestAnswer >> 20) +
                              " MiB without the end of its answer");
        }
        const auto more = process_.Read(watch_, deadline);
        if (!more) {
            throw ToolFailure("gpsim ended before it answered: " +
                              pending_.substr(pending_.size() > 300 ? pending_.size() - 300 : 0));
        }
        pending_ += *more;
    }
}

}  // namespace tardimancer::verify
