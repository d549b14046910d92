#include "treasury/MovementTypes.h"

#include "db/Dataset.h"

namespace MovementTypes {

QString payableByDebit()
{
    return QStringLiteral("Pagamento com Débito (Baixa Contas a Pagar)");
}

QString payableByCheque()
{
    return QStringLiteral("Pagamento com Cheque (Baixa Contas a Pagar)");
}

QString receivable()
{
    return QStringLiteral("Recebimento de Título (Baixa Contas a Receber)");
}

QString transfer()
{
    return QStringLiteral("Transferências (Entre Contas)");
}

QString credit()
{
    return QStringLiteral("Crédito");
}

QString debit()
{
    return QStringLiteral("Débito");
}

QString notReconciled()
{
    return QStringLiteral("Não");
}

QString reconciled()
{
    return QStringLiteral("Sim");
}

Action actionFor(const QString &type, const QString &sign)
{
    if (defaultsFor(type))
        return Action::Defaults;
    if (!sign.isEmpty())
        return Action::Nothing;
    if (type == receivable())
        return Action::ReceivableSettlement;
    if (type == payableByDebit() || type == payableByCheque())
        return Action::PayableSettlement;
    if (type == transfer())
        return Action::Transfer;
    return Action::Nothing;
}

std::optional<Defaults> defaultsFor(const QString &type)
{
    // The templates end in a blank: the user completes them by typing on.
    if (type == QStringLiteral("Pagamentos Diversos"))
        return Defaults{QStringLiteral("Pagamentos Diversos (Sem Baixa CPA) referente: "), debit()};
    if (type == QStringLiteral("Tarifas e Outros Débitos Financeiros"))
        return Defaults{QStringLiteral("Tarifas Bancária: "), debit()};
    if (type == QStringLiteral("Recebimento Diversos"))
        return Defaults{QStringLiteral("Recebimento (Sem Baixa CRE) referente: "), credit()};
    if (type == QStringLiteral("Cheque Avulso"))
        return Defaults{
            QStringLiteral("Cheque Avulso (Sem Baixa CPA) nominal a:... Para Pagamento de:... "),
            debit()};
    return std::nullopt;
}

void applyDefaults(Dataset &movement, const Defaults &defaults)
{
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
