#pragma once
// Keeps the GL driver libraries loaded until the process ends. EGL unloads the
// driver when the last display closes; the memory its static data still points to then
// looks leaked to LeakSanitizer, though nothing of ours holds it. Pinned, the driver
// stays mapped and the sanitizer sees those pointers as the roots they are.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace quarry {

inline void PinGraphicsDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* path = info->dlpi_name;
            if (!path || !*path) return 0;
            for (const char* part : {"/dri/", "libEGL", "libGL", "glapi", "LLVM", "libgbm"}) {
                if (std::strstr(path, part)) {
                    dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);  // a pin, never closed
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

}  // namespace quarry::testing
