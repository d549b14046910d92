#include "bank/OfxText.h"

#include "db/TextFold.h"
#include "db/UserError.h"
#include "reports/Windows1252.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace OfxText {

namespace {

QString fileLabel(const QString &fileName)
{
    return QFileInfo(fileName).fileName();
}

// The SGML header (OFX 1.x) is "NAME:VALUE" lines before the first tag; the XML one
// (OFX 2.x) is an XML declaration with its encoding.
QString withUtf8Header(QString text)
{
    static const QRegularExpression sgmlCode(
        QStringLiteral("^(\\s*(?:ENCODING|CHARSET)\\s*:)[^\\r\\n]*"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression xmlEncoding(
        QStringLiteral("(<\\?xml[^>]*encoding\\s*=\\s*)[\"'][^\"']*[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    const qsizetype body = text.indexOf(QLatin1Char('<'));
    if (body < 0)
        return text;
    QString header = text.left(body);
    if (header.contains(QLatin1String("OFXHEADER"), Qt::CaseInsensitive)) {
        header.replace(sgmlCode, QString());
        // ENCODING:UTF-8 is what libofx converts from; CHARSET is then not read.
        header = header.trimmed() + QStringLiteral("\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n\r\n");
        // Empty lines left by the removed ones would end the header early.
        header.replace(QRegularExpression(QStringLiteral("(\\r?\\n){2,}(?=.)")),
                       QStringLiteral("\r\n"));
        return header + text.mid(body);
    }
    text.replace(xmlEncoding, QStringLiteral("\\1\"UTF-8\""));
    return text;
}

} // namespace

QString decoded(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252::decode(bytes);
}

QString amountText(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    static const QRegularExpression shape(QStringLiteral("^-?[0-9.,]*[0-9][0-9.,]*$"));
    if (!shape.match(t).hasMatch())
        return QString();
    // The last separator is the decimal one when at most two digits (or a decimal
    // comma) follow it; the others only group thousands.
    const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
    const qsizetype point = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype last = std::max(comma, point);
    qsizetype decimal = -1;
    if (last >= 0) {
        const bool both = comma >= 0 && point >= 0;
        const bool once = t.count(t.at(last)) == 1;
        if (both || once)
            decimal = last;
        // "1.234.567" groups thousands only; a single "1.234" stays a decimal point,
        // as the OFX standard writes amounts.
    }
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (i == decimal)
                out += QLatin1Char('.');
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray normalised(const QByteArray &bytes, const QString &fileName)
{
    const QString name = fileLabel(fileName);
    if (bytes.trimmed().isEmpty())
        throw UserError(QStringLiteral("O arquivo \"%1\" está vazio: não há extrato para importar. "
                                       "Nada foi gravado.")
                            .arg(name));
    QString text = decoded(bytes);
    const bool ofx = text.contains(QLatin1String("OFXHEADER"), Qt::CaseInsensitive) &&
                     text.contains(QLatin1String("<OFX>"), Qt::CaseInsensitive);
    if (!ofx)
        throw UserError(QStringLiteral("O arquivo \"%1\" não é um extrato OFX. Baixe no site do "
                                       "banco o extrato no formato OFX (Money, Quicken) e importe "
                                       "esse arquivo. Nada foi gravado.")
                            .arg(name));
    if (!text.contains(QLatin1String("</OFX>"), Qt::CaseInsensitive))
        throw UserError(QStringLiteral("O arquivo \"%1\" está incompleto: o extrato termina antes "
                                       "do fim (o download foi interrompido?). Baixe o extrato de "
                                       "novo. Nada foi gravado.")
                            .arg(name));
    text = withUtf8Header(text);

    // 20261201120000[-3:BRT] is the 1st of December wherever the file is read.
    static const QRegularExpression date(QStringLiteral("(<DT[A-Z]+>)\\s*([0-9]{8})[^<\\r\\n]*"),
                                         QRegularExpression::CaseInsensitiveOption);
    text.replace(date, QStringLiteral("\\1\\2"));

    static const QRegularExpression amount(QStringLiteral("(<TRNAMT>)([^<\\r\\n]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (auto it = amount.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart(2) - from);
        const QString value = m.captured(2);
        const QString plain = amountText(value);
        // What is no amount is left for the line's own check to name.
        out += plain.isEmpty() ? value : plain;
        from = m.capturedEnd(2);
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

int lineCount(const QByteArray &normalisedText)
{
    // The tag's case is the bank's choice.
    return int(normalisedText.toUpper().count("<STMTTRN>"));
}

bool isBalance(const QString &description)
{
    QString compact = TextFold::folded(description);
    compact.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    return compact.startsWith(QLatin1String("saldo"));
}

} // namespace OfxText
