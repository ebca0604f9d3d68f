// Captures what the process writes to standard output or error (printf and iostreams alike).
#pragma once

#include <string>

class OutputCapture {
public:
    // fd 1 for standard output, 2 for standard error.
    explicit OutputCapture(int fd = 1);
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Stops capturing and returns everything written since construction.
    std::string finish();

private:
    int fd_;
    int saved_ = -1;
    std::string path_;
    std::string text_;
};
