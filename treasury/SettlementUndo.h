#pragma once

#include "db/SettlementHistory.h"

#include <QString>

class Database;
class Dialogs;
class MainDatasets;

// Undoing a title's settlement ("Estornar baixa") from the movement that paid it, the
// current one on the treasury page. In one transaction the title gets back exactly
// the values it had before the settlement, the movement is deleted and the record
// says the settlement was undone.
//
// The movement is deleted rather than kept with a mark: it was made by the
// settlement (its amount, history and sign come from the title), so it records a
// payment that, as typed, did not happen. Kept, the account statement would go on
// counting it, and settling the title again would count the money twice. Its values
// stay in the record of the settlement, so nothing of it is lost.
class SettlementUndo
{
public:
    // What undoing the movement's settlement takes, found without writing anything.
    struct Plan {
        QString refusal;       // why it cannot be undone; empty when it can
        bool recorded = false; // false: a settlement made before the record was kept
        SettlementHistory::Entry entry;
        QString partyName;
    };

    // The movement `movementRowId` as the page shows it (`shown`, TES310 columns).
    static Plan plan(Database &db, qint64 movementRowId, const QVector<QVariant> &shown);
    // The question that names the title, the party and the amount.
    static QString question(const Plan &plan);
    // Undoes it in one transaction, checking again inside it that neither the
    // movement nor the title changed meanwhile (UserError, nothing written).
    static void apply(Database &db, const Plan &plan);

    explicit SettlementUndo(MainDatasets &data) : m_data(data) {}

    // The action of the treasury page's button: refusals and the outcome are told
    // through `dialogs`; returns true when the settlement was undone.
    bool run(Dialogs &dialogs);

private:
    void showUndone(const Plan &plan);

    MainDatasets &m_data;
};
