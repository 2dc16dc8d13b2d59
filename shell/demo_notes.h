// The notes a demo written by the program starts with: which program and system wrote it, and where it goes
// on from. Comments, so every reader takes the demo as before.
#pragma once

#include <cstdint>
#include <string>

namespace krast {

// "krast VERSION, SYSTEM" (the window, the page or headless).
std::string WrittenByNote(const char* system);

// "goes on from NAME at key read N": a demo taken over, a session continued, a rewind taken over.
std::string GoesOnFromNote(const std::string& name, uint64_t read);

}  // namespace krast
