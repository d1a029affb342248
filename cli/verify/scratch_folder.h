#pragma once

#include <filesystem>
#include <string_view>

namespace tardimancer::verify {

// A folder of the verifier's own under $TMPDIR (or /tmp), made by mkdtemp so that no other
// user can reach into it, for the test program, the tools' outputs and nothing else. It and
// all it holds go when the object does, whichever way the verification ends.
class ScratchFolder {
  public:
    // `tmpdir` is $TMPDIR, null or empty when unset. Throws std::system_error.
    explicit ScratchFolder(const char* tmpdir);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes a file of the folder byte for byte; throws std::system_error.
    void Write(std::string_view name, std::string_view text) const;
    // The whole of a file the tools wrote; empty when there is none.
    std::string Read(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace tardimancer::verify
