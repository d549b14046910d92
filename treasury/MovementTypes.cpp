/*
 * Holds the texts for the movement types, signs and reconciled marks, and decides what leaving the
 * type selector does for a given type and sign. actionFor checks defaultsFor first, so the four
 * template types act whatever sign is shown. The settlement and transfer types act only while the
 * sign is empty. applyDefaults writes the template returned by defaultsFor into the movement.
 */
#include "treasury/MovementTypes.h"

#include "db/Dataset.h"
#include "db/Vocabulary.h"

namespace MovementTypes {

QString payableByDebit()
{
    return MovementType::PayableByDebit;
}

QString payableByCheque()
{
    return MovementType::PayableByCheque;
}

QString receivable()
{
    return MovementType::Receivable;
}

QString transfer()
{
    return MovementType::Transfer;
}

QString credit()
{
    return Sign::Credit;
}

QString debit()
{
    return Sign::Debit;
}

QString notReconciled()
{
    return Reconciled::No;
}

QString reconciled()
{
    return QStringLiteral("Sim");
}

Action actionFor(const QString &type, const QString &sign)
{
    // Checked before the sign, so a template type refills its history and sign even over a sign
    // already shown.
    if (defaultsFor(type))
        return Action::Defaults;
    // Any sign that is not empty means the movement was already filled, so settlements and
    // transfers are not redone.
    if (!sign.isEmpty())
        return Action::Nothing;
    if (type == receivable())
        return Action::ReceivableSettlement;
    if (type == payableByDebit() || type == payableByCheque())
        return Action::PayableSettlement;
    if (type == transfer())
        return Action::Transfer;
    // Any other type, including an empty one, does nothing.
    return Action::Nothing;
}

std::optional<Defaults> defaultsFor(const QString &type)
{
    // The templates end in a blank: the user completes them by typing on.
    if (type == MovementType::SundryPayments)
        return Defaults{QStringLiteral("Pagamentos Diversos (Sem Baixa CPA) referente: "), debit()};
    if (type == MovementType::BankCharges)
        return Defaults{QStringLiteral("Tarifas Bancária: "), debit()};
    if (type == MovementType::SundryReceipts)
        return Defaults{QStringLiteral("Recebimento (Sem Baixa CRE) referente: "), credit()};
    if (type == MovementType::LooseCheque)
        return Defaults{
            QStringLiteral("Cheque Avulso (Sem Baixa CPA) nominal a:... Para Pagamento de:... "),
            debit()};
    // actionFor relies on this empty result to tell the template types from the rest.
    return std::nullopt;
}

void applyDefaults(Dataset &movement, const Defaults &defaults)
{
    // Overwrites whatever history and sign were typed; the reconciled mark is always reset to not
    // reconciled.
    movement.setFieldText(QStringLiteral("HISMOV"), defaults.history);
    movement.setFieldText(QStringLiteral("CREDEB"), defaults.sign);
    movement.setFieldText(QStringLiteral("CONMOV"), notReconciled());
}

QString noMovementMessage()
{
    return QStringLiteral("Nenhum movimento está sendo lançado ou alterado, por isso nada foi "
                          "gravado. Para lançar um movimento novo clique em \"Inserir "
                          "registro\" (+) no navegador da Tesouraria; para alterar o movimento "
                          "mostrado clique em \"Editar registro\".");
}

} // namespace MovementTypes
