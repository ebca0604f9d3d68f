// The reader formats a manager offers, found by file name or by description.
#pragma once

#include <string>

namespace fbx {

class ReaderRegistry {
public:
    // Both formats read binary and ASCII files alike: the file's first bytes decide.
    static constexpr int BINARY = 0;
    static constexpr int ASCII = 1;

    // True with a format when the path ends in ".fbx" (any case).
    bool detectReaderFileFormat(const std::string& path, int& format) const;
    // The format with that description ("FBX binary (*.fbx)", "FBX ascii (*.fbx)"), or -1.
    int findReaderIdByDescription(const std::string& description) const;
    static bool isReader(int format) { return format == BINARY || format == ASCII; }
};

} // namespace fbx
