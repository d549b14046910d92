#pragma once

#include <QDate>
#include <QString>

#include <optional>

class Dialogs;

// The questions the reports ask, and what the answers become.
namespace ReportPrompts {

QString invalidDateMessage();   // "Data de Entrada Inválida, utilizar DD/MM/AAAA!!!"
QString invalidNumberMessage(); // "Numero inválido para Entrada!!!"

// A Yes/No question; every report asks them under the caption "Opções".
bool askOption(Dialogs &dialogs, const QString &question);

struct Period {
    QString start; // as typed: the statements' parameters and the page's echo
    QString end;
    QDate startDate;
    QDate endDate;
};

// Asks the start and then the end of the period, starting from the given texts.
// With `emptyDefaults` an emptied start becomes "01/01/1900" and an emptied end
// "01/01/2900". A text that is not a date shows the invalid-date message and the
// report stops there (nullopt), so no page is ever written for a period the
// database cannot read.
std::optional<Period> askPeriod(Dialogs &dialogs, const QString &start, const QString &end,
                                bool emptyDefaults);

// A text filter that starts as "(Todos)": the typed text is wrapped as a contains
// pattern, and only the untouched "(Todos)" (exact case) means no filter.
struct TextFilter {
    QString pattern; // "%" + text + "%"
    bool active = false;
    QString echo; // "(Todos)" or the pattern, escaped for the page
};
TextFilter askFilter(Dialogs &dialogs, const QString &caption, const QString &prompt);

} // namespace ReportPrompts
