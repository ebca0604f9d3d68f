// A fresh directory under /tmp, removed with everything in it when the object goes.
#pragma once

#include <string>

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Path of a file or folder inside, with folders created as needed.
    std::string file(const std::string& relative) const;
    // Writes bytes to a file inside and returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string path_;
};

// Changes the working directory for the object's lifetime.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous_;
};
