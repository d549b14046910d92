#pragma once

#include <QByteArray>
#include <QString>

// The code page the report files are written in, so that any browser or program
// that reads them without a charset declaration shows the Portuguese letters.
namespace Windows1252 {

// Encodes the text; a character the code page cannot hold is written as an HTML
// numeric character reference ("😀" -> "&#128512;"), so nothing is lost.
QByteArray encode(const QString &text);
// The same, appended to `out`.
void appendEncoded(QByteArray &out, const QString &text);
// Reads bytes of the code page; the five unassigned bytes become U+FFFD.
QString decode(const QByteArray &bytes);

} // namespace Windows1252
