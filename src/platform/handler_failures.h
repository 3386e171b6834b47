#pragma once

#include <cstdint>

namespace zarni::platform {

// Window handlers run inside the window system, where no exception may pass: each one that fails
// is caught at the handler's boundary and counted here, so that whoever is creating a window can
// tell that a part of it failed (a creation made with a failed part is no creation).
void NoteHandlerFailure() noexcept;
// Failures noted on this thread so far.
std::uint64_t HandlerFailures() noexcept;

}  // namespace zarni::platform
