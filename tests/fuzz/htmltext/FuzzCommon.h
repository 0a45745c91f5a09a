#pragma once
// Shared by the text engine's fuzz targets.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace htmltext::fuzz {

// Adds a per-input time limit unless one is given: a slow input is a finding here, since parsing
// and layout must stay linear in the length of the text.
inline void AddDefaultOptions(int* argc, char*** argv) {
    static std::vector<char*> args;
    bool hasTimeout = false, hasMaxLen = false;
    for (int i = 0; i < *argc; ++i) {
        hasTimeout |= std::strncmp((*argv)[i], "-timeout=", 9) == 0;
        hasMaxLen |= std::strncmp((*argv)[i], "-max_len=", 9) == 0;
    }
    args.assign(*argv, *argv + *argc);
    static char timeout[] = "-timeout=5";
    static char maxLen[] = "-max_len=16384";
    if (!hasTimeout) args.push_back(timeout);
    if (!hasMaxLen) args.push_back(maxLen);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
}

inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

}  // namespace htmltext::fuzz
