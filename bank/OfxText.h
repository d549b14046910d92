#pragma once

#include <QByteArray>
#include <QString>

// What the banks' OFX files need before libofx reads them. Banks declare one code
// page and write another, put a time zone on dates, write amounts with a decimal
// comma: the text is brought to what libofx reads right, without changing a line.
namespace OfxText {

// The file's text: UTF-8 when the bytes are UTF-8, whatever the header says, and
// Windows-1252 (which holds ISO-8859-1) otherwise.
QString decoded(const QByteArray &bytes);

// The text to hand to libofx: UTF-8 declared as such, dates reduced to their day (a
// bank's day is the day of its time zone, not of the reader's), amounts with a
// decimal point and no thousands separator. Throws UserError, naming the file, for
// a file that is empty, is not OFX or was cut short.
QByteArray normalised(const QByteArray &bytes, const QString &fileName);

// How many lines (STMTTRN) the text holds, to be sure libofx read every one.
int lineCount(const QByteArray &normalisedText);

// An amount as banks write it: "1500,50", "-1.234,56", "1,234.56", "-12.9".
// Returns the text with a decimal point only, or an empty text when it is no amount.
QString amountText(const QString &text);

// Whether a line's description is a balance that the bank lists as a line
// ("Saldo Anterior", "SALDO DO DIA", "S A L D O").
bool isBalance(const QString &description);

} // namespace OfxText
