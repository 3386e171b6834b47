#pragma once

#include <string>

namespace zarni::host {

// What a status text of the module means for a design typed on the command line and what to
// change, in one short line; empty for "OK.." and texts it does not know.
std::string StatusHint(const std::string& status);

}  // namespace zarni::host
