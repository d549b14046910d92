#pragma once

#include "bank/BankStatement.h"
#include "titles/TitleKind.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

class MainDatasets;

// A bank statement set beside the books: what each line of the bank is for the
// program, as proposed and as the user changes it, and the import that writes every
// checked line in one transaction, or nothing.
//
// A line is "Já lançado" when a movement of its account with the same sign and
// amount, dated within 3 days, is not yet reconciled; otherwise "Baixa de título"
// when an open title of its kind (receivables for credits, payables for debits) is
// due within 10 days for exactly its amount, preferring the title whose party the
// bank names; otherwise a new movement, or one half of a transfer when the other
// half is a line of another of the user's accounts. No movement or title is ever
// taken by two lines.
class Reconciliation
{
public:
    enum class Kind { AlreadyEntered, Settlement, NewMovement, Transfer, Imported, Balance };

    // What a line becomes; a choice offered to the user is one of these too.
    struct Choice {
        Kind kind = Kind::NewMovement;
        qint64 movement = -1; // AlreadyEntered: the movement's row
        QString title;        // Settlement: NUMTIT
        QString type;         // NewMovement: TIPMOV
        int partner = -1;     // Transfer: the line of the other half
        QString text;         // what the user reads
    };

    struct Summary {
        int reconciled = 0;
        int settled = 0;
        int created = 0;
        int transfers = 0; // lines written as halves of transfers
    };

    static QString alreadyImportedText() { return QStringLiteral("já importado"); }

    Reconciliation(MainDatasets &data, BankStatement statement);

    const BankStatement &statement() const { return m_statement; }

    // The account of TES300 each bank account goes into: the one remembered from an
    // earlier import, else asked through Dialogs (and remembered by the import).
    // Returns false, with nothing changed, when the user cancels a question.
    bool chooseAccounts();
    QString accountOf(int bankAccount) const { return m_accounts.value(bankAccount); }
    void setAccount(int bankAccount, const QString &account);

    // Finds the proposal of every line. Lines already imported and balances are
    // marked so and never checked; every other line starts checked.
    void propose();

    int lineCount() const { return int(m_statement.lines.size()); }
    const BankLine &line(int i) const { return m_statement.lines[i]; }
    const Choice &choice(int i) const { return m_choices[i]; }
    bool isImportable(int i) const;
    bool isChecked(int i) const { return m_checked[i]; }
    // The two halves of a transfer are checked together.
    void setChecked(int i, bool checked);

    // The choices a line offers: its movements and titles that no other line holds,
    // a new movement, and the transfer when it has another half.
    QVector<Choice> choices(int i) const;
    // Makes `choice` the line's own; a movement or title held by another line is
    // refused (UserError). Leaving a transfer leaves its other half a new movement.
    void choose(int i, const Choice &choice);
    // "Outro título": an open title of the line's kind named by its number, whatever
    // its amount (the settlement books the difference as interest or abatement).
    void chooseTitle(int i, const QString &number);

    // Writes every checked line, in one transaction: the movements reconciled,
    // the titles settled through the treasury's settlement, the new movements, and
    // the lines themselves so that no line is imported twice. Throws, with nothing
    // written, when any of it is refused. The movements and titles shown by the main
    // window are refreshed afterwards.
    Summary import();

    // The description's words that make a debit a bank fee.
    static bool isFee(const QString &description);
    // The movement type of a new movement for a line.
    static QString newMovementType(const BankLine &line);

private:
    struct Movement {
        qint64 row;
        int bankAccount;
        bool credit;
        Money amount;
        QDate date;
        QString document;
        QString history;
    };
    struct Title {
        TitleKind kind;
        QString number;
        QDate due;
        Money amount; // what is due: VLRTIT + VLRJUR + VLRMUL - VLRABT
        QString party;
        QString taxId;
    };

    void loadCandidates();
    QVector<int> movementsFor(int i) const;
    QVector<int> titlesFor(int i) const;
    int partyScore(const Title &title, const QString &description) const;
    Choice movementChoice(int movement) const;
    Choice titleChoice(const Title &title) const;
    Choice newMovementChoice(int i) const;
    Choice transferChoice(int i, int partner) const;
    int holderOfMovement(qint64 row, int except) const;
    int holderOfTitle(TitleKind kind, const QString &number, int except) const;
    TitleKind kindOf(int i) const;
    QString lineLabel(int i) const;
    void write(int i, Summary &summary);
    // The new movement's rowid.
    qint64 insertMovement(int i, const QString &type, const QString &sign, const QString &history);

    MainDatasets &m_data;
    BankStatement m_statement;
    QVector<QString> m_accounts;       // by bank account
    QVector<QSet<QString>> m_imported; // keys imported before, by bank account
    QVector<Choice> m_choices;
    QVector<bool> m_checked;
    QVector<int> m_partner; // a possible transfer's other half, by line (-1 none)
    // The candidates within the lines' dates, and where to find them by amount.
    QVector<Movement> m_movements;
    QVector<Title> m_titles;
    QHash<QPair<int, qint64>, QVector<int>> m_movementsByAmount; // (account*2+credit, units)
    QHash<QPair<int, qint64>, QVector<int>> m_titlesByAmount;    // (kind, units)
};
