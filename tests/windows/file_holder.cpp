// Holds a file open as an editor or another build might, sharing its reading and writing but
// not its deletion, so that it cannot be replaced meanwhile. Says "open" on a line of its own
// once the file is open, then holds it until its standard input ends.
//
//   file_holder PATH

#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: file_holder PATH\n", stderr);
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "CreateFile failed: %lu\n", GetLastError());
        return 2;
    }
    std::puts("open");
    std::fflush(stdout);
    char buffer[64];
    DWORD n = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &n, nullptr) && n > 0) {
    }
    CloseHandle(file);
    return 0;
}
