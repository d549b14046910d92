#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class Dialogs;
class PageWriter;

// Where a report's lines become a page the user sees: a file of fixed name in the
// working directory, then the desktop shell that opens it in the browser.
namespace ReportFile {

// The bytes of the page: each line followed by CR LF, in Windows-1252, no BOM.
QByteArray pageBytes(const QStringList &lines);

// Replaces the file as a whole (the previous page stays until the new one is
// complete) and hands it to the shell. A file that cannot be written is a DbError
// for the general error report, and nothing is opened.
void publish(const QString &fileName, const QStringList &lines, Dialogs &dialogs);
// The same for a page that `write` writes straight into the file as it reads its
// rows. When `write` throws (a cancel, a bad row), the previous page stays.
void publish(const QString &fileName, Dialogs &dialogs,
             const std::function<void(PageWriter &)> &write);

} // namespace ReportFile
