#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Dataset;

// What leaving the movement type selector does with each of the eight types. The
// settlement and transfer types act only on a movement whose sign is still empty,
// so a movement that a settlement or a transfer has filled is never redone; the four
// other types fill their history template, sign and reconciled mark every time.
namespace MovementTypes {

enum class Action { Nothing, ReceivableSettlement, PayableSettlement, Transfer, Defaults };

QString payableByDebit();  // "Pagamento com Débito (Baixa Contas a Pagar)"
QString payableByCheque(); // "Pagamento com Cheque (Baixa Contas a Pagar)"
QString receivable();      // "Recebimento de Título (Baixa Contas a Receber)"
QString transfer();        // "Transferências (Entre Contas)"

// The sign ("Crédito", "Débito") and the reconciled mark ("Sim", "Não").
QString credit();
QString debit();
QString notReconciled();
QString reconciled();

struct Defaults {
    QString history;
    QString sign;
};

// What the type shown does when the selector is left with this sign shown; texts are
// compared exactly.
Action actionFor(const QString &type, const QString &sign);
// The history template and sign of the four types that fill defaults.
std::optional<Defaults> defaultsFor(const QString &type);

// Writes the defaults of `type` into the movement being edited: history, sign and
// "Não" reconciled.
void applyDefaults(Dataset &movement, const Defaults &defaults);

// Shown instead of writing when there is no movement being inserted or edited.
QString noMovementMessage();

} // namespace MovementTypes
