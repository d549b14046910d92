#pragma once

#include <functional>

// Every user action runs inside this guard: an error stops the action where it
// arose, is shown by the general error report, and the program goes back to
// waiting for the user with the data as the action left it. No exception ever
// crosses a Qt frame. Returns false when the action failed.
bool guarded(const std::function<void()> &action);
