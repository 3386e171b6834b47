#pragma once

#include <string>

namespace zarni::host {

// What a status text of the module means for a design typed on the command line and what to
// change, in one short line; empty for "OK.." and texts it does not know. robustRan: the robust
// exchange designed or failed these taps, so it is not offered as the way out.
std::string StatusHint(const std::string& status, bool robustRan);

}  // namespace zarni::host
