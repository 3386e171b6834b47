#pragma once

// The system's headers, without the macros that would rename our own members of the same names
// (Dialog::PostMessage, EditControl::SetWindowText, ...). This code calls the A functions by
// their full names.
#include <windows.h>

#undef DispatchMessage
#undef PostMessage
#undef SetWindowText
