#pragma once

#include "db/Money.h"
#include "titles/TitleKind.h"

#include <QString>

#include <optional>

class Dataset;
class MainDatasets;

// The settlement of a title picked on its search page for the movement being edited
// on the treasury page. The movement is filled from the title at once ("Pago" or
// "Recebido" history, sign, amount); the title row itself is written when the user
// posts the movement, in the same transaction, with the movement's date, account,
// document and amount. A movement cancelled or never posted leaves the title open,
// so a title is never settled without the money in an account.
class TitleSettlement
{
public:
    struct Amounts {
        Money value;     // VLRTIT
        Money interest;  // VLRJUR
        Money fine;      // VLRMUL
        Money abatement; // VLRABT
    };

    // The movement that pays a title, as the title records it.
    struct Payment {
        QString account;  // NUMCON
        QString date;     // DATMOV, DD/MM/AAAA
        QString document; // DOCLAN
        Money paid;       // VLRMOV
    };

    TitleSettlement(MainDatasets &data, TitleKind kind);

    // The movement type, sign and history of a movement that settles title `number`;
    // `type` tells a payable paid by cheque from one paid by debit.
    static QString movementType(TitleKind kind);
    static QString sign(TitleKind kind);
    static QString history(TitleKind kind, const QString &type, const QString &number);

    // The title's amounts while it is still open in the file; nullopt once another
    // copy of the program (or another line) has settled it.
    static std::optional<Amounts> openAmounts(MainDatasets &data, TitleKind kind,
                                              const QString &number);

    // Writes the settlement of the open title `number` (read as `title`) paid by
    // `payment`: the same statement whoever settles, inside the caller's
    // transaction. Throws UserError when the title is no longer open.
    static void store(MainDatasets &data, TitleKind kind, const QString &number,
                      const Amounts &title, const Payment &payment);

    // The interest and abatement once `paid` is confirmed: more than the total is
    // booked as interest, less replaces the abatement. Nothing is adjusted when the
    // confirmed amount is zero, nor when it meets the total exactly.
    static Amounts adjusted(const Amounts &title, Money paid);

    // The statement that settles a title still open, by number.
    static QString statementSql(TitleKind kind);

    // Settles the current row of the kind's search query into the movement being
    // edited (`ADOTable_TES310`). Asks for the amount and tells the outcome through
    // Dialogs. Returns true when the movement now carries the settlement; Cancel on
    // the amount, a title not open or a movement without account or date return
    // false with nothing changed. Throws UserError when the amount is not a number
    // or is negative, before anything is changed.
    bool settle();

    // Once a settlement is stored: the title search and the title page show it. A
    // title being typed on its page is left as it is rather than thrown away.
    static void showSettled(MainDatasets &data, TitleKind kind);

    // Refuses (UserError) the deletion of a stored movement that settled a title:
    // the title would stay settled with no money in any account.
    static void checkDelete(MainDatasets &data, const Dataset &movement);

private:
    bool settleOpenTitle(const QString &number);

    MainDatasets &m_data;
    TitleKind m_kind;
};
