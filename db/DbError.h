#pragma once

#include "db/UserError.h"

// Every failure of the database layer: a text meant for the user, shown by the
// general error report of the action that met it.
class DbError : public UserError
{
public:
    using UserError::UserError;
};
