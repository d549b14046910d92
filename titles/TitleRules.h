#pragma once

#include "db/Vocabulary.h"

#include <QString>

#include <optional>

class Dataset;
class Dialogs;
class TableDataset;

// The rules that fill an empty field of a title when the user enters it: the
// classification defaults, the extended due date, and the interest per day and the
// fine computed from the party's rates. A field that already holds a value, zero
// included, is the user's and is never overwritten. Nothing here knows about widgets;
// the title page calls these on focus entry, inside its error guard.
namespace TitleRules {

inline QString defaultType()
{
    return TitleType::Real;
}
inline QString defaultSituation()
{
    return Situation::Open;
}
inline QString defaultExpenseClass()
{
    return ExpenseClass::Administrative;
}

inline QString interestMessage()
{
    return QStringLiteral("Erro na conversão da taxa de juros!");
}
inline QString fineMessage()
{
    return QStringLiteral("Erro na conversão da taxa de multa!");
}

// V x (R / 3000): the monthly rate in percent spread over 30 days, applied to the
// title's value. The quotient is taken first, in double precision. Empty when either
// text is not a number.
std::optional<double> interestPerDay(const QString &value, const QString &monthlyRate);
// V x (R / 100), an amount held to four decimals (the interest per day keeps its
// fifteen significant digits).
std::optional<double> fine(const QString &value, const QString &fineRate);

// A list entry (type, situation, expense class) whose text is empty takes `value`.
// Written as any field is, so a title in browse state raises "Dataset not in edit or
// insert mode" for the general error report.
void fillChoice(Dataset &title, const QString &column, const QString &shownText,
                const QString &value);

// A new title about to be posted without a type, a situation or (payables) an
// expense class takes the same defaults as entering those lists gives, so that it
// can be settled and is seen by the open-title reports. A value already there is
// the user's and stays.
void fillClassification(Dataset &title, bool payable);

// An empty DATPRO takes the text of DATVEN as it is, empty included.
void fillExtendedDueDate(Dataset &title);

// An empty JURDIA (VLRMUL) takes the interest per day (the fine) of the title's
// value `shownValue`, the text the "Valor do Título" entry shows, at the rate of the
// title's party (PartyLookup: the same tax number, mask, case and accents aside),
// which becomes the register's current party. When no party has the title's number
// nothing is copied and nothing is said here. A rate or value that is not a number,
// or a title that is not being edited, shows the rule's message and leaves the field
// as it was. A party that cannot post its pending
// changes when the lookup moves it raises DbError.
// A value that cannot be computed is told through `dialogs`.
void fillInterestPerDay(Dataset &title, TableDataset &parties, const QString &shownValue,
                        Dialogs &dialogs);
void fillFine(Dataset &title, TableDataset &parties, const QString &shownValue, Dialogs &dialogs);

} // namespace TitleRules
