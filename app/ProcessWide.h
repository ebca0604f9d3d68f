// Storage of a process-wide object that is usable before any initialiser runs and is never torn
// down: the holder itself is constant-initialised, the object is created on its first use.
#pragma once

#include <mutex>

template <typename T>
class ProcessWide {
public:
    constexpr ProcessWide() noexcept = default;
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;

    T& operator*()
    {
        std::call_once(created_, [this] { object_ = new T(); });
        return *object_;
    }
    T* operator->() { return &**this; }
    operator T&() { return **this; }

private:
    std::once_flag created_;
    T* object_ = nullptr;
};
