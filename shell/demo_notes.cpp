// The notes a demo written by the program starts with.
#include "shell/demo_notes.h"

namespace krast {

std::string WrittenByNote(const char* system) {
    return std::string("krast ") + KRAST_VERSION + ", " + system;
}

std::string GoesOnFromNote(const std::string& name, uint64_t read) {
    return "goes on from " + name + " at key read " + std::to_string(read);
}

}  // namespace krast
