#pragma once

#include <QString>

// Why a server refused or could not take a connection, in the user's words, from
// the client library's own (English) text; empty when the text is not one of the
// known cases, which then reach the user as the library gave them.
namespace ConnectionFailure {

QString reason(const QString &libraryText);

} // namespace ConnectionFailure
