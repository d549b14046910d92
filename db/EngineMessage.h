#pragma once

#include "db/Engine.h"

#include <QString>

// The one place where a failure of the engine becomes a message for the user: a
// sentence in Portuguese that names the data file where that helps, followed by the
// engine's own text in parentheses for whoever must look into it.
namespace EngineMessage {

// `failure` is what went wrong, `engineText` the engine's own message and
// `filePath` the data file the connection works on (empty when unknown).
QString text(Failure failure, const QString &engineText, const QString &filePath);

// The same for the books on a server; `server` says which ("banco \"vodiri\" no
// servidor \"escritorio\"").
QString serverText(Failure failure, const QString &engineText, const QString &server);

// A short reason for a failure met while doing something else (a copy, a check):
// "o disco está cheio", "a pasta não permite gravação", ...
QString reason(Failure failure);

// The folder that keeps the copies of a data file made at each start.
QString backupFolder(const QString &filePath);

} // namespace EngineMessage
