#include "platform/os/LoadedModules.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <cstddef>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace {

int collectName(dl_phdr_info* info, std::size_t, void* names)
{
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<const char*>*>(names)->push_back(info->dlpi_name);
    }
    return 0;
}

} // namespace

void keepLoadedModules()
{
    // The names belong to the loaded objects, which stay; dlopen is called outside the walk,
    // which holds the loader's lock.
    std::vector<const char*> names;
    dl_iterate_phdr(collectName, &names);
    for (const char* name : names) {
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#else
void keepLoadedModules() {}
#endif
