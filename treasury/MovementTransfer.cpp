/*
 * Stores a transfer between accounts as two movements: the movement being edited is filled in as
 * the debit of its own account, and a credit for the destination account is inserted through the
 * separate movement query. store runs checkOrigin and its own checks before writing anything. It
 * then inserts the credit and posts the debit inside one immediate transaction, and refreshes the
 * movements so the new credit can be made current. The two history helpers give each side a text
 * that names the other account.
 */
#include "treasury/MovementTransfer.h"

#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/TextFold.h"
#include "db/UserError.h"
#include "treasury/MovementTypes.h"

namespace MovementTransfer {

QString originHistory(const QString &destination)
{
    // The debit carries the destination's name and the credit, built by destinationHistory,
    // carries the origin's name, so each row points at its pair.
    return QStringLiteral("Transferências entre contas, Conta Destino:") + destination;
}

QString destinationHistory(const QString &origin)
{
    return QStringLiteral("Transferências entre contas, Conta Crédito:") + origin;
}

void checkOrigin(MainDatasets &data)
{
    // Reads NUMCON and DATMOV from the edit buffer, so the movement must be in insert or edit;
    // values made only of blanks count as empty.
    TableDataset &movement = *data.ADOTable_TES310;
    if (!movement.isEditing())
        throw UserError(MovementTypes::noMovementMessage());
    if (movement.fieldText(QStringLiteral("NUMCON")).trimmed().isEmpty() ||
        movement.fieldText(QStringLiteral("DATMOV")).trimmed().isEmpty())
        throw UserError(QStringLiteral("Informe a Conta e a Data do Movimento antes de "
                                       "transferir: é a conta de onde sairá o valor. Nada foi "
                                       "gravado."));
}

void store(MainDatasets &data, const QString &destination, Money value)
{
    TableDataset &movement = *data.ADOTable_TES310;
    // Runs first, so a movement that is not being edited is refused before the destination or
    // value is looked at.
    checkOrigin(data);
    if (destination.isEmpty())
        throw UserError(QStringLiteral("Nenhuma conta de destino foi escolhida: cadastre a conta "
                                       "que receberá o valor antes de transferir. Nada foi "
                                       "gravado."));
    const QString origin = movement.fieldText(QStringLiteral("NUMCON"));
    // Both names are trimmed and compared through TextFold, so surrounding blanks cannot let an
    // account transfer to itself.
    if (TextFold::compare(destination.trimmed(), origin.trimmed()) == 0)
        throw UserError(QStringLiteral("A conta de destino [%1] é a própria conta de origem: uma "
                                       "transferência leva o valor de uma conta para outra. Nada "
                                       "foi gravado.")
                            .arg(destination));
    // Only a negative value is refused; a zero value passes and is stored on both sides.
    if (value < Money())
        throw UserError(QStringLiteral("O valor da transferência não pode ser negativo. Nada foi "
                                       "gravado."));

    // These writes change only the edit buffer; the debit reaches the file only at the post inside
    // the transaction below.
    movement.setFieldText(QStringLiteral("HISMOV"), originHistory(destination));
    movement.setMoney(QStringLiteral("VLRMOV"), value);
    movement.setFieldText(QStringLiteral("CREDEB"), MovementTypes::debit());
    movement.setFieldText(QStringLiteral("CONMOV"), MovementTypes::notReconciled());

    // The credit copies the debit's date and document, and the locate after the refresh finds the
    // credit by these same values.
    const QString date = movement.fieldText(QStringLiteral("DATMOV"));
    const QString document = movement.fieldText(QStringLiteral("DOCLAN"));

    // Always the movement insert, whatever report ran its own statement here before.
    QueryDataset &insert = *data.ADOQuery_TES310;
    insert.setSql(MainDatasets::movementInsertSql());
    insert.setParamText(QStringLiteral("pNUMCON"), destination);
    insert.setParamText(QStringLiteral("pDATMOV"), date);
    insert.setParamText(QStringLiteral("pDOCLAN"), document);
    insert.setParamText(QStringLiteral("pTIPMOV"), MovementTypes::transfer());
    insert.setParamText(QStringLiteral("pCREDEB"), MovementTypes::credit());
    insert.setParamMoney(QStringLiteral("pVLRMOV"), value);
    insert.setParamText(QStringLiteral("pHISMOV"), destinationHistory(origin));
    insert.setParamText(QStringLiteral("pCONMOV"), MovementTypes::notReconciled());
    insert.setParamText(QStringLiteral("pEMICHE"), QString());

    Database &db = data.database();
    db.beginImmediate();
    try {
        // The credit is inserted before the debit is posted, so a refused post rolls the insert
        // back and no credit is left without its debit.
        insert.execSql();
        movement.post();
        db.commit();
    } catch (...) {
        db.rollback();
        // A post that went through before the commit failed shows a row the file
        // does not hold; the refresh puts the file's rows back.
        if (!movement.isEditing())
            movement.refresh();
        // The error is rethrown to the caller; if the post never went through, the movement is
        // still in edit with the values filled above.
        throw;
    }

    movement.refresh();
    // The debit shares the date and document, so it is NUMCON = destination that picks the new
    // credit rather than the debit.
    movement.locate(QStringLiteral("NUMCON;DATMOV;DOCLAN"), {destination, date, document},
                    LocateOption::CaseInsensitive | LocateOption::PartialKey);
}

} // namespace MovementTransfer
