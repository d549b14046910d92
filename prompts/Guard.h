#pragma once

#include <QString>

#include <functional>

// Every user action runs inside this guard: an error stops the action where it
// arose, is shown by the general error report, and the program goes back to
// waiting for the user with the data as the action left it; work the user cancelled
// in its progress window just stops. No exception ever crosses a Qt frame. Returns
// false when the action failed or was cancelled.
bool guarded(const std::function<void()> &action);

// For code that Qt calls while painting or updating (a grid cell, an entry's text),
// where an error cannot be shown on the spot: the error is shown by the general
// error report as soon as the event loop is free, once however many cells met it.
void reportLater(const QString &message);
