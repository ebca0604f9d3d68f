// Exported words that ask hybrid-graphics drivers to run the program on the discrete GPU.
#include <cstdint>

#ifdef _WIN32
#define SABLEWICK_EXPORT __declspec(dllexport)
#else
#define SABLEWICK_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
SABLEWICK_EXPORT std::uint32_t NvOptimusEnablement = 1;
SABLEWICK_EXPORT std::uint32_t AmdPowerXpressRequestHighPerformance = 1;
}
