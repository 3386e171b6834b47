#include "platform/handler_failures.h"

namespace zarni::platform {
namespace {

// Windows and their handlers belong to the thread that made them.
thread_local std::uint64_t failures = 0;

}  // namespace

void NoteHandlerFailure() noexcept {
    ++failures;
}

std::uint64_t HandlerFailures() noexcept {
    return failures;
}

}  // namespace zarni::platform
