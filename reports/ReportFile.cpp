#include "reports/ReportFile.h"

#include "db/DbError.h"
#include "reports/Windows1252.h"
#include "widgets/Dialogs.h"

#include <QSaveFile>

namespace ReportFile {

QByteArray pageBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += Windows1252::encode(line);
        out += "\r\n";
    }
    return out;
}

void publish(const QString &fileName, const QStringList &lines, Dialogs &dialogs)
{
    QSaveFile file(fileName);
    const QByteArray bytes = pageBytes(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DbError(QStringLiteral("Não foi possível gravar o relatório \"%1\" (%2)")
                          .arg(fileName, file.errorString()));
    dialogs.openWithShell(fileName);
}

} // namespace ReportFile
