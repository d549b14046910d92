#pragma once

#include <QString>

// The one place where a failure of the engine becomes a message for the user: a
// sentence in Portuguese that names the data file where that helps, followed by the
// engine's own text in parentheses for whoever must look into it.
namespace EngineMessage {

// `code` is the engine's (extended) result code, `engineText` its own message and
// `filePath` the data file the connection works on (empty when unknown).
QString text(int code, const QString &engineText, const QString &filePath);

// A short reason for a failure met while doing something else (a copy, a check):
// "o disco está cheio", "a pasta não permite gravação", ...
QString reason(int code);

// Does the code say that the file itself is damaged?
bool isDamage(int code);

// The folder that keeps the copies of a data file made at each start.
QString backupFolder(const QString &filePath);

} // namespace EngineMessage
