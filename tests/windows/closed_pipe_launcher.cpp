// Starts a program with its standard output a Windows pipe whose reader has gone (as when the
// program after `|` in cmd has exited), its standard error a pipe read here. Writes the
// program's exit status on one line, then what it wrote to standard error.
//
//   closed_pipe_launcher PROGRAM [ARGUMENT]...   (arguments without blanks or quotes)

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: closed_pipe_launcher PROGRAM [ARGUMENT]...\n", stderr);
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE out_read = nullptr;
    HANDLE out_write = nullptr;
    HANDLE err_read = nullptr;
    HANDLE err_write = nullptr;
    if (!CreatePipe(&out_read, &out_write, &inherited, 0) ||
        !CreatePipe(&err_read, &err_write, &inherited, 0)) {
        std::fprintf(stderr, "CreatePipe failed: %lu\n", GetLastError());
        return 2;
    }
    CloseHandle(out_read);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);

    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int i = 2; i < argc; ++i) {
        command += L" " + std::wstring(argv[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "CreateProcess failed: %lu\n", GetLastError());
        return 2;
    }
    CloseHandle(out_write);
    CloseHandle(err_write);

    std::string err;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(err_read, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        err.append(buffer, n);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("%lu\n%s", status, err.c_str());
    return 0;
}
