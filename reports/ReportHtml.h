#pragma once

#include "db/Money.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class PageWriter;

// The pieces every report page shares: header, echo blocks, the period block, the
// amount cells and the footer.
namespace ReportHtml {

// Text that comes from the user or the file, made safe for the page: a name such as
// "A & B <x>" shows as typed and can never open a tag.
QString escape(const QString &text);

// "%10.2f" with a decimal comma: 1234,5 -> "   1234,50".
QString amount(Money value);
QString amount(double value);

// The same two, written into the line being written, without a string of their own:
// what a row of a long page is made of.
void appendEscaped(PageWriter &out, QStringView text);
void appendAmount(PageWriter &out, Money value);

// The twelve header lines with the report's title.
QStringList header(const QString &title);
// label, the block's comment, the value, "</Font>".
QStringList echoBlock(const QString &label, const QString &comment, const QString &value);
// The period as the user typed it; the last echo block of the title reports.
QStringList periodBlock(const QString &start, const QString &end);
QStringList footer();

} // namespace ReportHtml
