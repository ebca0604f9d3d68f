// libFuzzer target for the binary FBX parser: every input is read as a binary file.
#include <string>

#include "tests/fuzz/FuzzImport.h"

namespace {

const std::string SIGNATURE("Kaydara FBX Binary  \0\x1a\0", 23);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Mutations that break the signature would only reach the ASCII parser.
    const std::string bytes = input.compare(0, SIGNATURE.size(), SIGNATURE) == 0 ? input : SIGNATURE + input;
    importAndWalk(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 0;
}
