/*
 * Checks a written report's bytes against an expected UTF-8 page and explains the first mismatch
 * in plain words. difference first checks the framing (BOM, final CR LF, bare LF or stray CR in a
 * line) and stops at the first such fault. Only then does it decode each line from Windows-1252
 * and compare it with the expected lines, reporting up to three differing lines and then any
 * difference in line count. compareFiles reads both files and puts the expected path in front of
 * any non-empty report.
 */
#include "ReportPage.h"

#include "reports/Windows1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

QString quoted(const QString &line)
{
    return QStringLiteral("\"") + line + QStringLiteral("\"");
}

// A written line whose bytes read as UTF-8 gives the expected text: the usual way
// a page goes wrong, told plainly.
bool isUtf8Of(const QByteArray &bytes, const QString &expected)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // An ASCII-only line encodes the same in both charsets, so it is not flagged as UTF-8.
    return !utf8.hasError() && text == expected && bytes != Windows1252::encode(expected);
}

} // namespace

namespace ReportPage {

QString difference(const QByteArray &written, const QString &expected)
{
    if (written.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("the file starts with a byte-order mark (EF BB BF)");

    // A file ending in LF splits with an empty last element: "a\r\nb\r\n" gives ["a\r","b\r",""].
    QList<QByteArray> lines = written.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    else
        return QStringLiteral("the last line (%1) does not end with CR LF").arg(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].endsWith('\r'))
            return QStringLiteral("line %1 ends with LF without CR: %2")
                .arg(i + 1)
                .arg(quoted(Windows1252::decode(lines[i])));
        // Drops the CR so that the later comparison sees only the text; any CR still left sits
        // inside the line.
        lines[i].chop(1);
        if (lines[i].contains('\r'))
            return QStringLiteral("line %1 holds a CR inside it").arg(i + 1);
    }

    QString text = expected;
    // One trailing LF is dropped so that "a\nb\n" splits into two lines, not three with an empty
    // one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList want = text.split(QLatin1Char('\n'));

    QStringList report;
    int shown = 0;
    const int common = int(std::min<qsizetype>(lines.size(), want.size()));
    // At most three differing lines are shown, to keep the report short.
    for (int i = 0; i < common && shown < 3; ++i) {
        const QString got = Windows1252::decode(lines[i]);
        if (got == want[i])
            continue;
        report << QStringLiteral("line %1:").arg(i + 1)
               << QStringLiteral("  expected %1").arg(quoted(want[i]))
               << QStringLiteral("  written  %1").arg(quoted(got));
        if (isUtf8Of(lines[i], want[i]))
            report << QStringLiteral("  (the written line is UTF-8, not Windows-1252)");
        ++shown;
    }
    if (lines.size() != want.size()) {
        report << QStringLiteral("the file has %1 lines, the expected page %2")
                      .arg(lines.size())
                      .arg(want.size());
        const int first = common;
        if (first < want.size())
            report << QStringLiteral("  first missing line %1: %2")
                          .arg(first + 1)
                          .arg(quoted(want[first]));
        else
            report << QStringLiteral("  first extra line %1: %2")
                          .arg(first + 1)
                          .arg(quoted(Windows1252::decode(lines[first])));
    }
    return report.join(QLatin1Char('\n'));
}

QString compareFiles(const QString &writtenPath, const QString &expectedPath)
{
    QFile written(writtenPath);
    if (!written.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the written file %1").arg(writtenPath);
    QFile expected(expectedPath);
    if (!expected.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the expected page %1").arg(expectedPath);
    const QString diff = difference(written.readAll(), QString::fromUtf8(expected.readAll()));
    // An empty result stays empty so the caller can treat it as a match.
    return diff.isEmpty() ? diff : expectedPath + QStringLiteral(":\n") + diff;
}

} // namespace ReportPage
