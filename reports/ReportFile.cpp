#include "reports/ReportFile.h"

#include "db/DbError.h"
#include "db/UserError.h"
#include "prompts/Dialogs.h"
#include "reports/PageWriter.h"
#include "reports/Windows1252.h"

#include <QSaveFile>

namespace ReportFile {

QByteArray pageBytes(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QString &line : lines) {
        Windows1252::appendEncoded(out, line);
        out += "\r\n";
    }
    return out;
}

void publish(const QString &fileName, const QStringList &lines, Dialogs &dialogs)
{
    publish(fileName, dialogs, [&](PageWriter &out) { out << lines; });
}

void publish(const QString &fileName, Dialogs &dialogs,
             const std::function<void(PageWriter &)> &write)
{
    QSaveFile file(fileName);
    const bool opened = file.open(QIODevice::WriteOnly);
    // Written a megabyte at a time: a page of fifty years of titles is larger than
    // the memory it would be worth holding it in.
    PageWriter out(file, !opened);
    write(out);
    if (!out.finish() || !file.commit())
        throw UserError(QStringLiteral("Não foi possível gravar o relatório \"%1\" (%2)")
                            .arg(fileName, file.errorString()));
    dialogs.openWithShell(fileName);
}

} // namespace ReportFile
