#include "cli/verify_file/verify_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "cli/verify/verify.h"
#include "cli/verify_file/file_plan.h"
#include "request/echo_text.h"

namespace tardimancer::verify_file {
namespace {

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() ? std::nullopt : std::optional(std::move(text));
}

}  // namespace

int VerifyFile(const request::VerifyFileAsk& ask, const request::Environment& environment,
               std::ostream& err, bool progress) {
    const std::string file = request::QuotedPath(ask.path, request::PathForm::kPosix);
    const std::optional<std::string> text = ReadWhole(ask.path);
    if (!text) {
        err << "tardimancer-cli: --verify-file: cannot read " << file << "\n";
        return request::kExitVerifyUnavailable;
    }
    request::VerifyPlan plan;
    try {
        plan = PlanOfFile(*text, ask);
    } catch (const Unprovable& e) {
        err << "tardimancer-cli: --verify-file: " << file << ": " << request::EchoText(e.what(), 0)
            << "\n";
        return request::kExitVerifyUnavailable;
    }
    return verify::Verify(plan, *text, environment, err, progress);
}

}  // namespace tardimancer::verify_file
