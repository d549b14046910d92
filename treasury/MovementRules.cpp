/*
 * Attaches checks to the treasury movements table dataset, so every post or delete made through it
 * passes them. checkAmount runs on post and TitleSettlement::checkDelete on delete. install must
 * run before movements are edited for the checks to apply.
 */
#include "treasury/MovementRules.h"

#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/UserError.h"
#include "treasury/TitleSettlement.h"

namespace MovementRules {

namespace {

void checkAmount(const Dataset &movement)
{
    const QString text = movement.fieldText(QStringLiteral("VLRMOV"));
    // Typing that is no number is named by the field's own conversion.
    const auto amount = movement.money(QStringLiteral("VLRMOV"));
    // No converted value passes this check. A converted amount below zero, such as -10, is refused
    // with the text as typed.
    if (amount && *amount < Money())
        throw UserError(QStringLiteral("O Valor do Movimento não pode ser negativo: \"%1\". "
                                       "Informe o valor sem sinal; Crédito ou Débito dizem se ele "
                                       "entra ou sai da conta. Nada foi gravado.")
                            .arg(text));
}

} // namespace

void install(MainDatasets &data)
{
    TableDataset &movements = *data.ADOTable_TES310;
    movements.setPostCheck(checkAmount);
    // data is captured by reference, so the MainDatasets must outlive this check.
    movements.setDeleteCheck(
        [&data](const Dataset &movement) { TitleSettlement::checkDelete(data, movement); });
}

} // namespace MovementRules
