// Folder creation and whole-file writes for the generators.
#include "tools/assetgen/FileOutput.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

void createParentFolders(const std::string& path)
{
    // A bare file name has an empty parent, and the folder it names already exists.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent);
    }
}

void writeFile(const std::string& path, const std::string& bytes)
{
    createParentFolders(path);
    // trunc replaces any earlier file of the same name instead of leaving its tail.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close so that a failed open, write or final flush all end in the exception.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}
