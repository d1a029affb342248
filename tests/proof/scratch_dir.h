#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tardimancer::proof {

// A directory of its own for one run of the assembler and simulator, so that test cases can
// run side by side; it and everything in it go when the object does.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Files are written and read byte for byte: the listing's CR LF line ends must reach the
// assembler as they are.
void WriteFile(const std::filesystem::path& path, std::string_view text);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace tardimancer::proof
