// --output FILE: the file gets the whole result or stays as it was, whatever stops the
// writing; standard output gets nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/replace_file.h"
#include "tests/proof/scratch_dir.h"

namespace tardimancer::cli {
namespace {

namespace fs = std::filesystem;
using proof::ReadFile;
using proof::ScratchDir;
using proof::WriteFile;

struct Ran {
    int status;  // the exit status, or 128 and the signal that ended the program
    std::string out;
    std::string err;
};

// The program run by /bin/sh in `dir`: `shell` is a command line in which `%` stands for it.
Ran RunIn(const fs::path& dir, std::string shell) {
    shell.replace(shell.find('%'), 1, TARDIMANCER_CLI);
    const std::string command = "cd '" + dir.string() + "' && SOURCE_DATE_EPOCH=920815509 " +
                                shell + " 2>'" + (dir / "stderr").string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t n = 0; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    std::string err = ReadFile(dir / "stderr");
    fs::remove(dir / "stderr");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out, err};
}

// What the folder holds besides the files named.
std::vector<std::string> Others(const fs::path& dir, std::initializer_list<std::string> known) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            others.push_back(name);
        }
    }
    return others;
}

mode_t ModeOf(const fs::path& path) {
    struct stat s {};
    EXPECT_EQ(stat(path.c_str(), &s), 0) << path;
    return s.st_mode & 07777;
}

TEST(OutputFile, TakesWhatStandardOutputWouldAndNothingElse) {
    const ScratchDir dir;
    const Ran plain = RunIn(dir.Path(), "% --include --cycles 2000");
    const Ran to_file = RunIn(dir.Path(), "% --include --cycles 2000 --output delay.inc");
    EXPECT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(to_file.err, "");
    EXPECT_EQ(ReadFile(dir.Path() / "delay.inc"), plain.out);
    EXPECT_EQ(RunIn(dir.Path(), "% --mhz 4 --print period --output=period.txt").status, 0);
    EXPECT_EQ(ReadFile(dir.Path() / "period.txt"), "1.00000000\n");
    EXPECT_EQ(Others(dir.Path(), {"delay.inc", "period.txt"}), std::vector<std::string>{});
}

// A reader that holds the old file keeps reading it whole; the name gives the new one, with
// the old one's permissions. A new file gets those of any file the user creates.
TEST(OutputFile, ReplacesTheFileAtOnceKeepingItsPermissions) {
    const ScratchDir dir;
    const fs::path file = dir.Path() / "delay.inc";
    const std::string old_text(5000, 'o');
    WriteFile(file, old_text);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    std::ifstream reader(file, std::ios::binary);
    ASSERT_FALSE(ReplaceFile(file.string(), "new text"));
    EXPECT_EQ(ReadFile(file), "new text");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), old_text);
    EXPECT_EQ(ModeOf(file), 0640U);

    // Through a symbolic link, to the file it names.
    fs::create_symlink("delay.inc", dir.Path() / "link.inc");
    ASSERT_FALSE(ReplaceFile((dir.Path() / "link.inc").string(), "through the link"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.inc"));
    EXPECT_EQ(ReadFile(file), "through the link");

    umask(027);
    ASSERT_FALSE(ReplaceFile((dir.Path() / "fresh.inc").string(), "fresh"));
    EXPECT_EQ(ModeOf(dir.Path() / "fresh.inc"), 0640U);
    umask(022);
    EXPECT_EQ(Others(dir.Path(), {"delay.inc", "link.inc", "fresh.inc"}),
              std::vector<std::string>{});
}

// A file-size limit stands in for a full disk: the write fails part way, the file stays as
// it was and the half-written new one is gone.
TEST(OutputFile, AFailedWriteLeavesTheFileAsItWas) {
    const ScratchDir dir;
    WriteFile(dir.Path() / "delay.inc", "old");
    const Ran full = RunIn(
        dir.Path(), "ulimit -f 1; trap '' XFSZ; exec % --cycles 123456789 --output delay.inc");
    EXPECT_EQ(full.status, 4);
    EXPECT_EQ(full.out, "");
    EXPECT_EQ(full.err, "tardimancer-cli: cannot write 'delay.inc': File too large\n");
    EXPECT_EQ(ReadFile(dir.Path() / "delay.inc"), "old");
    EXPECT_EQ(Others(dir.Path(), {"delay.inc"}), std::vector<std::string>{});

    // Killed part way (the limit's signal, not ignored): the file is still the old one; the
    // new one stays beside it under a hidden name.
    const Ran killed =
        RunIn(dir.Path(), "ulimit -f 1; exec % --cycles 123456789 --output delay.inc");
    EXPECT_EQ(killed.status, 128 + SIGXFSZ);
    EXPECT_EQ(ReadFile(dir.Path() / "delay.inc"), "old");
    const auto left = Others(dir.Path(), {"delay.inc"});
    ASSERT_EQ(left.size(), 1U);
    EXPECT_TRUE(left[0].starts_with(".delay.inc.")) << left[0];
}

TEST(OutputFile, WhatCannotBeReplacedIsReportedInOneLine) {
    const ScratchDir dir;
    WriteFile(dir.Path() / "plain", "plain");
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(mkfifo((dir.Path() / "pipe").c_str(), 0644), 0);
    const struct {
        const char* file;
        const char* err;
    } cases[] = {
        {"missing/delay.inc",
         "tardimancer-cli: cannot write 'missing/delay.inc': folder 'missing': No such file or "
         "directory\n"},
        {"plain/delay.inc",
         "tardimancer-cli: cannot write 'plain/delay.inc': folder 'plain': Not a directory\n"},
        {"folder", "tardimancer-cli: cannot write 'folder': not a regular file\n"},
        {"pipe", "tardimancer-cli: cannot write 'pipe': not a regular file\n"},
        {"/dev/null", "tardimancer-cli: cannot write '/dev/null': not a regular file\n"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunIn(dir.Path(), std::string("% --cycles 2000 --output ") + c.file);
        EXPECT_EQ(ran.status, 4) << c.file;
        EXPECT_EQ(ran.out, "") << c.file;
        EXPECT_EQ(ran.err, c.err);
    }
    EXPECT_EQ(ReadFile(dir.Path() / "plain"), "plain");
    EXPECT_TRUE(fs::is_empty(dir.Path() / "folder"));
    EXPECT_EQ(Others(dir.Path(), {"plain", "folder", "pipe"}), std::vector<std::string>{});
}

// A path that names one of the program's descriptors is written through it, as standard output
// is: a file opened for appending keeps its lines and its inode.
TEST(OutputFile, ADescriptorsPathWritesThroughTheDescriptor) {
    const ScratchDir dir;
    const std::string listing = RunIn(dir.Path(), "% --include --cycles 2000").out;
    ASSERT_FALSE(listing.empty());
    fs::create_symlink("/dev/stdout", dir.Path() / "out-link");
    const struct {
        const char* shell;  // the file named `log` is the one to see
    } cases[] = {
        {"% --include --cycles 2000 --output /dev/stdout >>log"},
        {"% --include --cycles 2000 --output /dev/fd/1 >>log"},
        {"% --include --cycles 2000 --output /proc/self/fd/1 >>log"},
        {"% --include --cycles 2000 --output - >>log"},
        {"% --include --cycles 2000 --output out-link >>log"},
        {"% --include --cycles 2000 --output /dev/fd/3 3>>log"},
        {"% --include --cycles 2000 --output=/proc/self/fd/3 3>>log"},
    };
    for (const auto& c : cases) {
        WriteFile(dir.Path() / "log", "a\nb\n");
        struct stat before {};
        ASSERT_EQ(stat((dir.Path() / "log").c_str(), &before), 0);
        const Ran ran = RunIn(dir.Path(), c.shell);
        EXPECT_EQ(ran.status, 0) << c.shell << ran.err;
        EXPECT_EQ(ran.err, "") << c.shell;
        EXPECT_EQ(ReadFile(dir.Path() / "log"), "a\nb\n" + listing) << c.shell;
        struct stat after {};
        ASSERT_EQ(stat((dir.Path() / "log").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.shell;
    }
    // Into a pipe, as standard output.
    EXPECT_EQ(RunIn(dir.Path(), "% --include --cycles 2000 --output /dev/stdout").out, listing);

    const Ran closed = RunIn(dir.Path(), "% --cycles 2000 --output /dev/fd/7 7>&-");
    EXPECT_EQ(closed.status, 4);
    EXPECT_EQ(closed.out, "");
    EXPECT_EQ(closed.err, "tardimancer-cli: cannot write '/dev/fd/7': Bad file descriptor\n");
    const Ran full = RunIn(dir.Path(), "% --cycles 2000 --output /dev/stdout >/dev/full");
    EXPECT_EQ(full.status, 4);
    EXPECT_EQ(full.err, "tardimancer-cli: cannot write to standard output: No space left on "
                        "device\n");
    EXPECT_EQ(Others(dir.Path(), {"log", "out-link"}), std::vector<std::string>{});
}

// The replacement is the old file's in all but its text: owner and group where the process
// may give them (root may), never a set-user-ID or set-group-ID bit. A file with other hard
// links and a symbolic link to nothing are refused, the first with the old text kept by both
// names, the second with no file made where it points.
TEST(OutputFile, TheReplacementKeepsTheOwnerAndNoSpecialBits) {
    const ScratchDir dir;
    const fs::path file = dir.Path() / "delay.inc";
    WriteFile(file, "old");
    ASSERT_EQ(chmod(file.c_str(), 06755), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(file.c_str(), 1234, 2345), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    ASSERT_FALSE(ReplaceFile(file.string(), "new"));
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0755U);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, 1234U);
        EXPECT_EQ(after.st_gid, 2345U);
    }

    fs::create_hard_link(file, dir.Path() / "other-name.inc");
    fs::create_symlink("nowhere/delay.inc", dir.Path() / "dangling.inc");
    fs::create_symlink("loop.inc", dir.Path() / "loop.inc");
    const struct {
        const char* file;
        const char* err;
    } cases[] = {
        {"delay.inc",
         "tardimancer-cli: cannot write 'delay.inc': it has other hard links, which would keep "
         "the old text\n"},
        {"dangling.inc",
         "tardimancer-cli: cannot write 'dangling.inc': a symbolic link to a missing file\n"},
        {"loop.inc",
         "tardimancer-cli: cannot write 'loop.inc': Too many levels of symbolic links\n"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunIn(dir.Path(), std::string("% --cycles 2000 --output ") + c.file);
        EXPECT_EQ(ran.status, 4) << c.file;
        EXPECT_EQ(ran.out, "") << c.file;
        EXPECT_EQ(ran.err, c.err);
    }
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(ReadFile(dir.Path() / "other-name.inc"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling.inc"));
    EXPECT_EQ(Others(dir.Path(), {"delay.inc", "other-name.inc", "dangling.inc", "loop.inc"}),
              std::vector<std::string>{});
}

// A folder that takes no new file is named as the cause, not the file.
TEST(OutputFile, AFolderThatRefusesIsNamed) {
    const ScratchDir dir;
    fs::create_directory(dir.Path() / "shut");
    WriteFile(dir.Path() / "shut" / "delay.inc", "old");
    ASSERT_EQ(chmod((dir.Path() / "shut").c_str(), 0555), 0);
    // Root writes in any folder; the refusal is an ordinary user's.
    const std::string as_user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const Ran ran = RunIn(dir.Path(), as_user + "% --cycles 2000 --output shut/delay.inc");
    chmod((dir.Path() / "shut").c_str(), 0755);
    EXPECT_EQ(ran.status, 4);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err,
              "tardimancer-cli: cannot write 'shut/delay.inc': folder 'shut': Permission denied\n");
    EXPECT_EQ(ReadFile(dir.Path() / "shut" / "delay.inc"), "old");
}

// A refusal or bad input writes no file, and the refusal is a message, not the window's
// "Sorry! Can't help!" in the file's place.
TEST(OutputFile, NothingButASuccessTouchesTheFile) {
    const ScratchDir dir;
    WriteFile(dir.Path() / "delay.inc", "old");
    const Ran refused = RunIn(dir.Path(), "% --cycles 60937860 --output delay.inc");
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "tardimancer-cli: --cycles 60937860: no routine of up to three loops takes "
              "60937860 cycles (--any-count adds a fourth loop)\n");
    const Ran bad = RunIn(dir.Path(), "% --cycles 0 --output delay.inc");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(RunIn(dir.Path(), "% --cycles 2000 --output=").err,
              "tardimancer-cli: --output needs a file name\n");
    const Ran help = RunIn(dir.Path(), "% --help --output delay.inc");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: ")) << "--help wins and writes where it always does";
    EXPECT_EQ(ReadFile(dir.Path() / "delay.inc"), "old");
    EXPECT_EQ(Others(dir.Path(), {"delay.inc"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace tardimancer::cli
