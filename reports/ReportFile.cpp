#include "reports/ReportFile.h"

#include "db/DbError.h"
#include "db/UserError.h"
#include "prompts/Dialogs.h"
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
    QSaveFile file(fileName);
    const QByteArray bytes = pageBytes(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UserError(QStringLiteral("Não foi possível gravar o relatório \"%1\" (%2)")
                            .arg(fileName, file.errorString()));
    dialogs.openWithShell(fileName);
}

} // namespace ReportFile
