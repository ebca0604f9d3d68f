/*
 * Makes a fresh directory under /tmp with mkdtemp and removes it with all its contents on
 * destruction; file() and write() build paths inside it, creating parent directories on the way.
 * WorkingDirectory changes the process's current directory for its lifetime and then changes it
 * back.
 */
#include "tests/support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDirectory::TempDirectory()
{
    char name[] = "/tmp/sablewick-test-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    path_ = name;
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    // Owner permissions are added first, so a directory a test made read-only does not stop
    // removal; errors are ignored, so the destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDirectory::file(const std::string& relative) const
{
    const fs::path full = fs::path(path_) / relative;
    // A relative path of "a/b/c.txt" creates a/b first, so the file can be opened at once.
    fs::create_directories(full.parent_path());
    return full.string();
}

std::string TempDirectory::write(const std::string& relative, const std::string& bytes) const
{
    const std::string full = file(relative);
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full;
}

// The old directory is read before the change, so the destructor can return to it.
WorkingDirectory::WorkingDirectory(const std::string& path) : previous_(fs::current_path().string())
{
    fs::current_path(path);
}

WorkingDirectory::~WorkingDirectory()
{
    fs::current_path(previous_);
}
