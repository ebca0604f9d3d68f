// The one real Window of the shell test process, opened before the tests run.
#pragma once

#include <string>

// Everything the Window constructor wrote to standard output.
const std::string& windowStartupOutput();
