#pragma once

#include "db/Money.h"
#include "titles/TitleKind.h"

#include <QString>

class MainDatasets;

// The settlement of a title picked on its search page for the movement being edited
// on the treasury page: the title row is written at once by statement ("Pago" or
// "Recebido", with the amount, date, account and document of the movement) and the
// movement is filled from it; the user then posts the movement.
class TitleSettlement
{
public:
    struct Amounts {
        Money value;     // VLRTIT
        Money interest;  // VLRJUR
        Money fine;      // VLRMUL
        Money abatement; // VLRABT
    };

    TitleSettlement(MainDatasets &data, TitleKind kind);

    // The interest and abatement once `paid` is confirmed: more than the total is
    // booked as interest, less replaces the abatement. Nothing is adjusted when the
    // confirmed amount is zero or negative, nor when it meets the total exactly.
    static Amounts adjusted(const Amounts &title, Money paid);

    // The statement that settles a title still open, by number.
    static QString statementSql(TitleKind kind);

    // Settles the current row of the kind's search query into the movement being
    // edited (`ADOTable_TES310`). Asks for the amount and tells the outcome through
    // Dialogs. Returns true when the title was settled. Throws DbError when an amount
    // is not a number, before anything is written.
    bool settle();

private:
    bool settleOpenTitle(const QString &number);

    MainDatasets &m_data;
    TitleKind m_kind;
};
