// dlopen with RTLD_NODELETE on every loaded library, by the name the loader knows it by.
#include "tests/platform/pinned_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          // RTLD_NOLOAD: a handle to the library already there, now never unloaded.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
