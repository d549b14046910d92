#pragma once

#include <QByteArray>
#include <QString>

// Compares a written report file with an expected page kept under tests/. The
// expected page is plain UTF-8 text with LF line ends, easy to read and edit; the
// written file must be Windows-1252 with CR LF after every line and no BOM.
namespace ReportPage {

// Empty when the bytes are exactly the expected page; otherwise says what is wrong:
// a BOM, a line without CR LF, the line counts, or the first differing lines with
// both versions shown between quotes (trailing blanks matter).
QString difference(const QByteArray &written, const QString &expected);

// The same for two files; a file that cannot be read is a difference too.
QString compareFiles(const QString &writtenPath, const QString &expectedPath);

} // namespace ReportPage
