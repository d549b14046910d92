#pragma once

#include <exception>

// The user pressed "Cancelar" in a progress window: the work stops where it was,
// and the guard of the action goes back to waiting for the user without a message.
class Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelado pelo usuário"; }
};
