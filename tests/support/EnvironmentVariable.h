// Sets an environment variable for the object's lifetime and puts back what was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

class EnvironmentVariable {
public:
    EnvironmentVariable(std::string name, const std::string& value) : name_(std::move(name))
    {
        // A null from getenv means the variable was unset, so previous_ stays empty and the
        // destructor unsets it rather than setting it to an empty value.
        if (const char* old = std::getenv(name_.c_str())) {
            previous_ = old;
        }
        // The third argument 1 lets setenv replace a value that is already there.
        setenv(name_.c_str(), value.c_str(), 1);
    }
    ~EnvironmentVariable()
    {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};
