// Writing generated files: missing folders are created, failures throw std::runtime_error.
#pragma once

#include <string>

void createParentFolders(const std::string& path);

void writeFile(const std::string& path, const std::string& bytes);
