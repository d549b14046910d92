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
    bool written = file.open(QIODevice::WriteOnly);
    // Written a megabyte at a time: a page of fifty years of titles is larger than
    // the memory it would be worth holding it in twice. Lines of Latin-1 letters,
    // nearly all of them, go straight into the buffer.
    constexpr qsizetype chunk = 1 << 20;
    QByteArray bytes(chunk, Qt::Uninitialized);
    qsizetype used = 0;
    const auto flush = [&] {
        written = written && file.write(bytes.constData(), used) == used;
        used = 0;
    };
    for (const QString &line : lines) {
        const qsizetype n = line.size();
        if (used + n + 2 > chunk)
            flush();
        const char16_t *src = reinterpret_cast<const char16_t *>(line.constData());
        char *dst = bytes.data() + used;
        qsizetype i = 0;
        if (n + 2 <= chunk)
            for (; i < n && (src[i] < 0x80 || (src[i] >= 0xA0 && src[i] <= 0xFF)); ++i)
                dst[i] = char(src[i]);
        if (i == n) {
            used += n;
        } else {
            flush();
            QByteArray encoded = Windows1252::encode(line);
            written = written && file.write(encoded) == encoded.size();
        }
        bytes[used++] = '\r';
        bytes[used++] = '\n';
        if (!written)
            break;
    }
    flush();
    if (!written || !file.commit())
        throw UserError(QStringLiteral("Não foi possível gravar o relatório \"%1\" (%2)")
                            .arg(fileName, file.errorString()));
    dialogs.openWithShell(fileName);
}

} // namespace ReportFile
