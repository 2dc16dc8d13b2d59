// What the program asks of the operating system, on Linux and other POSIX systems.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "base/system.h"

namespace krast {

std::filesystem::path ProgramFile() {
    std::error_code error;
    auto file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

bool IsDeviceOrPipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

void UseTheStartingConsole() {}  // a program started from a terminal writes to it already

bool ErrorsHaveAReader() {
    return isatty(STDERR_FILENO) == 1;
}

void StandardOutputAsBytes() {}  // a line end is written as it is

void ReleaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace krast
