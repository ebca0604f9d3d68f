// libFuzzer target for the ASCII FBX parser: inputs with the binary signature are left out.
#include <cstring>

#include "tests/fuzz/FuzzImport.h"

namespace {

const char SIGNATURE[] = "Kaydara FBX Binary  ";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof SIGNATURE - 1 && std::memcmp(data, SIGNATURE, sizeof SIGNATURE - 1) == 0) {
        return -1;
    }
    importAndWalk(data, size);
    return 0;
}
