/*
 * Redirects a file descriptor into a temporary file with dup and dup2 and, at finish(), puts the
 * old target back and reads the file into a string.
 */
#include "tests/support/OutputCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

void flushAll()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

} // namespace

OutputCapture::OutputCapture(int fd) : fd_(fd)
{
    char name[] = "/tmp/sablewick-capture-XXXXXX";
    const int file = mkstemp(name);
    path_ = name;
    // Flushing before the switch sends text that was already buffered to the old target, not into
    // the capture.
    flushAll();
    saved_ = dup(fd_);
    dup2(file, fd_);
    close(file);
}

OutputCapture::~OutputCapture()
{
    finish();
}

std::string OutputCapture::finish()
{
    // After the first finish only the kept text is returned, so the destructor does nothing after
    // an explicit finish.
    if (saved_ < 0) {
        return text_;
    }
    flushAll();
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    text_ = content.str();
    unlink(path_.c_str());
    return text_;
}
