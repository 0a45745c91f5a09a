#pragma once
// Starting a program for a test, with the one retry a start under Wine needs.

#include <windows.h>

#include <cstdio>
#include <string>

// CreateProcessW for a test's helper or program under test: true with `pi` filled, or false with
// `error` set. Wine now and then fails a start on a loaded machine before the new process has run
// any code of its own (it dies in Wine's start-up and CreateProcess says ERROR_INTERNAL_ERROR):
// that start is said and tried again, twice at most. Every other failure is final at once.
inline bool StartTestProcess(const wchar_t* exe, std::wstring command, const wchar_t* directory,
                             PROCESS_INFORMATION& pi, DWORD& error) {
    for (int attempt = 1;; ++attempt) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, directory, &si,
                           &pi))
            return true;
        error = GetLastError();
        std::printf("start %d of %ls failed: error %lu\n", attempt, exe ? exe : command.c_str(),
                    error);
        std::fflush(stdout);
        if (error != ERROR_INTERNAL_ERROR || attempt == 3) return false;
        Sleep(1000);
    }
}
