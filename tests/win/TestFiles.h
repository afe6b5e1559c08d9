#pragma once
#include <cstdio>
#include <string>

// The files the Windows-side tests read back.
namespace TestFiles {

// The whole content of a file, empty when it cannot be opened.
inline std::string read(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace TestFiles
