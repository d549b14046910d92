/*
 * Settles a payable or receivable title against the treasury movement being edited, in two stages.
 * settle reads the current row of the kind's search query and hands an open title to
 * settleOpenTitle. That method checks the movement's account, date and edit state, re-reads the
 * file to confirm the title is still open, asks for the amount and fills history, sign, amount and
 * reconciled flag into the movement. It then attaches writeSettlement to the movement's write, so
 * the UPDATE from statementSql runs through store only when the movement is posted, with
 * showSettled passed as the second callback. checkDelete works the other way: it refuses to delete
 * a stored movement that a settled title still matches.
 */
#include "treasury/TitleSettlement.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/SettlementHistory.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "db/Vocabulary.h"
#include "prompts/Dialogs.h"
#include "titles/TitleDatasets.h"
#include "treasury/MovementTypes.h"

namespace {

// A null column gives a default Money. Text that does not parse as money throws UserError naming
// the column and the text, so a damaged field stops the settlement instead of being counted as
// nothing.
Money amountOf(const Dataset &row, const char *column)
{
    const int field = row.requireField(QLatin1String(column));
    if (row.fieldIsNull(field))
        return Money();
    if (const auto money = row.money(field))
        return *money;
    throw UserError(QStringLiteral("Valor inválido no campo %1 do título: \"%2\".")
                        .arg(QLatin1String(column), row.fieldText(field)));
}

// Shared by settle and settleOpenTitle. When settle has no current row, `number` is empty and the
// brackets show nothing between them.
QString paidMessage(const QString &number)
{
    return QStringLiteral("Atenção!!! O Título [%1] já está Pago!").arg(number);
}

// Only these two situations count as already settled. Any other situation that is not open gets
// its own message in settle.
bool isSettledSituation(const QString &situation)
{
    return situation == Situation::Paid || situation == Situation::Received;
}

// What the movement still lacks for the title to take it as its settlement: the
// date becomes the settlement date, the account the one the money went into.
QString missingForSettlement(const Dataset &movement)
{
    // Both fields are trimmed, so text made only of spaces counts as missing. An empty result
    // means nothing is missing, and callers test it with isEmpty.
    const bool noAccount = movement.fieldText(QStringLiteral("NUMCON")).trimmed().isEmpty();
    const bool noDate = movement.fieldText(QStringLiteral("DATMOV")).trimmed().isEmpty();
    if (noAccount && noDate)
        return QStringLiteral("a Conta e a Data do Movimento");
    if (noAccount)
        return QStringLiteral("a Conta");
    if (noDate)
        return QStringLiteral("a Data do Movimento");
    return QString();
}

// `missing` is one of the three phrases returned by missingForSettlement, and it slots in after
// "Informe".
QString missingMessage(const QString &missing, const QString &number)
{
    return QStringLiteral("Informe %1 antes de baixar o título [%2]: a baixa leva a data e a "
                          "conta do movimento. Nada foi gravado.")
        .arg(missing, number);
}

// Both callers run missingForSettlement first. An empty date is therefore reported as missing
// before this check can call it an invalid date.
void checkDate(const Dataset &movement)
{
    const QString date = movement.fieldText(QStringLiteral("DATMOV"));
    if (!Values::parseDate(date))
        throw UserError(QStringLiteral("Valor inválido no campo \"Data do Movimento\": \"%1\" "
                                       "não é uma data válida. Utilize DD/MM/AAAA.")
                            .arg(date));
}

// Writes the settlement into the title row, with the movement as it is being posted:
// its date, account, document and amount are what the title records.
void writeSettlement(MainDatasets &data, TitleKind kind, const QString &number,
                     const TitleSettlement::Amounts &title)
{
    // Runs at post time, not when the title was picked. The user may have cleared the account or
    // date, or changed the type, in between, so every check is repeated against the movement as it
    // is now.
    const bool payable = kind == TitleKind::Payable;
    const TableDataset &movement = *data.ADOTable_TES310;
    if (const QString missing = missingForSettlement(movement); !missing.isEmpty())
        throw UserError(missingMessage(missing, number));
    // A movement turned into another type since the title was chosen no longer pays it.
    const MovementTypes::Action action =
        MovementTypes::actionFor(movement.fieldText(QStringLiteral("TIPMOV")), QString());
    if (action != (payable ? MovementTypes::Action::PayableSettlement
                           : MovementTypes::Action::ReceivableSettlement))
        throw UserError(QStringLiteral("O movimento foi escolhido para a baixa do título [%1], mas "
                                       "o seu tipo agora é \"%2\". Volte o tipo para o da baixa, "
                                       "ou cancele o movimento. Nada foi gravado.")
                            .arg(number, movement.fieldText(QStringLiteral("TIPMOV"))));
    // This throws, unlike settleOpenTitle's message path, because by now the movement's write is
    // under way.
    checkDate(movement);
    // What the statement is about to overwrite (the interest and abatement among it)
    // is recorded with the settlement, so that undoing it gives it back.
    const QString table = TitleKinds::tableName(kind);
    // This must be read before store overwrites the row. Read afterwards, it would hold the
    // settled values, and undoing the settlement could not restore the interest and abatement.
    const auto before = SettlementHistory::openTitles(data.database(), table, number);
    // The Payment is built from the movement's own fields. A null or empty VLRMOV goes in as zero
    // through moneyOrZero.
    TitleSettlement::store(data, kind, number, title,
                           {movement.fieldText(QStringLiteral("NUMCON")),
                            movement.fieldText(QStringLiteral("DATMOV")),
                            movement.fieldText(QStringLiteral("DOCLAN")),
                            movement.moneyOrZero(QStringLiteral("VLRMOV"))});
    // The history entry is tied to this movement's posting row and tagged with
    // SettlementHistory::byHand.
    SettlementHistory::recordSettlement(data.database(), table, before, movement.postingRowId(),
                                        QLatin1String(SettlementHistory::byHand));
}

} // namespace

// Only references are kept: `data` must outlive this object.
TitleSettlement::TitleSettlement(MainDatasets &data, TitleKind kind) : m_data(data), m_kind(kind) {}

// A payable settlement always proposes the debit type. The cheque variant shows up only in the
// history text.
QString TitleSettlement::movementType(TitleKind kind)
{
    return kind == TitleKind::Payable ? MovementTypes::payableByDebit()
                                      : MovementTypes::receivable();
}

QString TitleSettlement::sign(TitleKind kind)
{
    return kind == TitleKind::Payable ? MovementTypes::debit() : MovementTypes::credit();
}

// For receivables, `type` is ignored. For payables, only the cheque type says "Com Cheque"; every
// other type gets "Com Débito".
QString TitleSettlement::history(TitleKind kind, const QString &type, const QString &number)
{
    if (kind == TitleKind::Receivable)
        return QStringLiteral("Recebimento do Título ") + number;
    if (type == MovementTypes::payableByCheque())
        return QStringLiteral("Pagamentos Título do %1 Com Cheque").arg(number);
    return QStringLiteral("Pagamentos Título do %1 Com Débito").arg(number);
}

std::optional<TitleSettlement::Amounts>
TitleSettlement::openAmounts(MainDatasets &data, TitleKind kind, const QString &number)
{
    // Another copy of the program may have settled it since its grid was read.
    QueryDataset &query =
        kind == TitleKind::Payable ? *data.ADOQuery_CAP100_Update : *data.ADOQuery_CRE200_Update;
    // This is the same query object that store later uses for the UPDATE, so it is closed before
    // its SQL is replaced.
    query.close();
    // The `SITTIT = 'Aberto'` filter makes a settled, received or missing title come back empty,
    // which yields nullopt.
    query.setSql(QStringLiteral("SELECT VLRTIT, VLRJUR, VLRMUL, VLRABT FROM %1 WHERE NUMTIT = "
                                ":pNUMTIT AND SITTIT = 'Aberto'")
                     .arg(TitleKinds::tableName(kind)));
    query.setParamText(QStringLiteral("pNUMTIT"), number);
    query.open();
    std::optional<Amounts> out;
    // Only the first row is read. A null amount column becomes a default Money; unparsable text
    // throws through amountOf.
    if (!query.isEmpty())
        out = Amounts{amountOf(query, "VLRTIT"), amountOf(query, "VLRJUR"),
                      amountOf(query, "VLRMUL"), amountOf(query, "VLRABT")};
    // Closed again so the query is left free for store's statement.
    query.close();
    return out;
}

void TitleSettlement::store(MainDatasets &data, TitleKind kind, const QString &number,
                            const Amounts &title, const Payment &payment)
{
    // Interest and abatement are rewritten from the confirmed amount. The fine is passed through
    // unchanged.
    const Amounts settled = adjusted(title, payment.paid);
    QueryDataset &statement =
        kind == TitleKind::Payable ? *data.ADOQuery_CAP100_Update : *data.ADOQuery_CRE200_Update;
    // The same update query that openAmounts uses, now given the UPDATE text of statementSql.
    statement.setSql(statementSql(kind));
    statement.setParamText(QStringLiteral("pDATBAI"), payment.date);
    statement.setParamMoney(QStringLiteral("pVLRPAG"), payment.paid);
    statement.setParamText(QStringLiteral("pNUMCON"), payment.account);
    statement.setParamText(QStringLiteral("pDOCLAN"), payment.document);
    statement.setParamMoney(QStringLiteral("pVLRJUR"), settled.interest);
    statement.setParamMoney(QStringLiteral("pVLRMUL"), settled.fine);
    statement.setParamMoney(QStringLiteral("pVLRABT"), settled.abatement);
    statement.setParamText(QStringLiteral("pNUMTIT"), number);
    // Zero affected rows means the `SITTIT = 'Aberto'` condition matched nothing: the title was
    // settled, or its number changed, after openAmounts saw it.
    if (statement.execSql() == 0)
        throw UserError(
            QStringLiteral("O título [%1] não está mais aberto: foi baixado ou alterado por outro "
                           "usuário depois de escolhido. O movimento não foi gravado; cancele-o "
                           "e escolha o título novamente.")
                .arg(number));
}

TitleSettlement::Amounts TitleSettlement::adjusted(const Amounts &title, Money paid)
{
    // Worked example with value 100, interest 5, fine 2 and abatement 0, so the total is 107. Paid
    // 110 gives a difference of 3, and interest becomes 8. Paid 100 gives a difference of -7, and
    // abatement becomes 7. Paid 107 leaves everything as it was. A paid amount of zero or less
    // returns the title unchanged.
    Amounts out = title;
    if (paid <= Money())
        return out;
    // In whole ten-thousandths: 0,1 + 0,2 confirmed at 0,3 is no difference at all.
    const Money difference = paid - (title.value + title.interest + title.fine - title.abatement);
    if (difference > Money())
        out.interest = title.interest + difference;
    else if (difference < Money())
        out.abatement = -difference;
    return out;
}

// Both statements bind the same parameter names. The receivable one writes pVLRPAG into VLRREC and
// sets SITTIT to 'Recebido' instead of 'Pago'.
QString TitleSettlement::statementSql(TitleKind kind)
{
    // Only a title still open is written: another copy of the program may have
    // settled it since the search grid was read.
    if (kind == TitleKind::Payable)
        return QStringList{"UPDATE CAP100 SET DATBAI = :pDATBAI, VLRPAG = :pVLRPAG, ",
                           "NUMCON = :pNUMCON, DOCLAN = :pDOCLAN, SITTIT = 'Pago',",
                           "VLRJUR = :pVLRJUR, VLRMUL = :pVLRMUL, VLRABT = :pVLRABT WHERE",
                           "NUMTIT = :pNUMTIT AND SITTIT = 'Aberto'"}
            .join(QLatin1Char('\n'));
    // The receivable table's statement. Its pieces are joined with newlines exactly like the
    // payable one.
    return QStringList{"UPDATE CRE200 SET DATBAI = :pDATBAI, VLRREC= :pVLRPAG, ",
                       "NUMCON = :pNUMCON, DOCLAN = :pDOCLAN, SITTIT = 'Recebido',",
                       "VLRJUR = :pVLRJUR, VLRMUL = :pVLRMUL, VLRABT = :pVLRABT WHERE",
                       "NUMTIT = :pNUMTIT AND SITTIT = 'Aberto'"}
        .join(QLatin1Char('\n'));
}

// Only the current row of the search query is considered. There is no row when the query is closed
// or recNo is negative.
bool TitleSettlement::settle()
{
    const QueryDataset &row = *TitleKinds::searchQuery(m_data, m_kind);
    const bool hasRow = row.isActive() && row.recNo() >= 0;
    const QString number = hasRow ? row.fieldText(QStringLiteral("NUMTIT")) : QString();
    const QString situation = hasRow ? row.fieldText(QStringLiteral("SITTIT")) : QString();
    // With no row, `situation` is empty and cannot equal the open situation, so control falls
    // through to the messages below.
    if (situation == Situation::Open)
        return settleOpenTitle(number);
    // A missing row and an already settled title share the "já está Pago" message. Any other
    // situation is named in the message that follows.
    if (!hasRow || isSettledSituation(situation))
        Dialogs::instance().showMessage(paidMessage(number));
    else
        Dialogs::instance().showMessage(
            QStringLiteral("Atenção!!! O Título [%1] não está em aberto (situação \"%2\"): só um "
                           "título \"Aberto\" pode ser baixado.")
                .arg(number, situation));
    return false;
}

// The checks run from cheapest to costliest, and all of them come before the amount is asked.
// Every early return leaves the movement untouched.
bool TitleSettlement::settleOpenTitle(const QString &number)
{
    const bool payable = m_kind == TitleKind::Payable;
    QueryDataset &search = *TitleKinds::searchQuery(m_data, m_kind);
    TableDataset &movement = *m_data.ADOTable_TES310;
    Dialogs &dialogs = Dialogs::instance();
    // The settlement fills the movement: without one being edited it would write a
    // title that no movement records.
    if (!movement.isEditing()) {
        dialogs.showMessage(MovementTypes::noMovementMessage());
        return false;
    }
    // The title takes the movement's date and account: what is missing or not a date
    // is named before the amount is asked.
    if (const QString missing = missingForSettlement(movement); !missing.isEmpty()) {
        dialogs.showMessage(missingMessage(missing, number));
        return false;
    }
    // An unreadable date throws here instead of showing a message.
    checkDate(movement);
    // The file's amounts are used only to confirm that the title is still open. The amounts that
    // get stored are read from the search row just below.
    if (!openAmounts(m_data, m_kind, number)) {
        // The grid is shown as the file now has it.
        search.refresh();
        dialogs.showMessage(paidMessage(number));
        return false;
    }

    // The grid row's amounts are the ones captured for writeSettlement and adjusted at post time.
    const Amounts title{amountOf(search, "VLRTIT"), amountOf(search, "VLRJUR"),
                        amountOf(search, "VLRMUL"), amountOf(search, "VLRABT")};
    // `answer` serves both ways: it holds the proposed text, the title value or "0" when empty,
    // and after confirmation what the user typed.
    QString answer = search.fieldText(QStringLiteral("VLRTIT"));
    if (answer.isEmpty())
        answer = QStringLiteral("0");
    // Cancel stops the settlement: nothing is changed.
    if (!dialogs.askText(QStringLiteral("Confirmação do Valor"),
                         payable ? QStringLiteral("Confirme o valor de pagamento do Títulos:")
                                 : QStringLiteral("Confirme o valor de recebimento do Títulos:"),
                         answer))
        return false;
    // An unparsable amount throws before any field of the movement is written.
    const std::optional<Money> paid = Money::parse(answer);
    if (!paid)
        throw UserError(QStringLiteral("\"%1\" não é um valor válido.").arg(answer));
    // Zero stays allowed: it closes a title that will never be paid.
    if (*paid < Money())
        throw UserError(QStringLiteral("O valor da baixa não pode ser negativo: \"%1\". Nada foi "
                                       "gravado.")
                            .arg(answer));

    // The movement is written only after every check has passed, so a throw above leaves it as it
    // was.
    movement.setFieldText(QStringLiteral("HISMOV"),
                          history(m_kind, movement.fieldText(QStringLiteral("TIPMOV")), number));
    movement.setFieldText(QStringLiteral("CREDEB"), sign(m_kind));
    movement.setMoney(QStringLiteral("VLRMOV"), *paid);
    // A freshly filled settlement movement always starts out not reconciled.
    movement.setFieldText(QStringLiteral("CONMOV"), MovementTypes::notReconciled());

    // The title is written with the movement's post, in its transaction; a title
    // picked again before the post replaces this one.
    MainDatasets &data = m_data;
    // The lambdas capture these locals instead of `this`, because the TitleSettlement object need
    // not still exist when the movement is posted. `number` and `title` are copied, while `data`
    // is captured by reference.
    const TitleKind kind = m_kind;
    movement.attachWrite(
        [&data, kind, number, title] { writeSettlement(data, kind, number, title); },
        [&data, kind] { TitleSettlement::showSettled(data, kind); });
    // Success here means the movement now carries the settlement. The title row itself changes
    // only when the movement is posted.
    dialogs.showMessage(QStringLiteral("Baixa do título [%1] realizada com sucesso!").arg(number));
    return true;
}

void TitleSettlement::showSettled(MainDatasets &data, TitleKind kind)
{
    QueryDataset &search = *TitleKinds::searchQuery(data, kind);
    // The search is reopened only if it was already open. A closed search is left closed.
    if (search.isActive()) {
        search.close();
        search.open();
    }
    TableDataset &titles = *TitleKinds::titleTable(data, kind);
    // A title being edited on its page is not closed, so whatever the user is typing survives. It
    // shows the settlement the next time it is opened.
    if (!titles.isEditing()) {
        titles.close();
        titles.open();
    }
}

void TitleSettlement::checkDelete(MainDatasets &data, const Dataset &movement)
{
    const QString type = movement.fieldText(QStringLiteral("TIPMOV"));
    // Only the type decides (the sign is passed empty). Movements of any type other than the two
    // settlement types may be deleted freely.
    const MovementTypes::Action action = MovementTypes::actionFor(type, QString());
    if (action != MovementTypes::Action::ReceivableSettlement &&
        action != MovementTypes::Action::PayableSettlement)
        return;
    const bool payable = action == MovementTypes::Action::PayableSettlement;
    // The settled title carries this movement's date, account, document and amount.
    const QString sql =
        payable ? QStringLiteral("SELECT NUMTIT FROM CAP100 WHERE SITTIT = 'Pago' AND DATBAI = ?1 "
                                 "AND NUMCON = ?2 AND COALESCE(DOCLAN, '') = COALESCE(?3, '') "
                                 "AND VLRPAG = ?4 LIMIT 1")
                : QStringLiteral("SELECT NUMTIT FROM CRE200 WHERE SITTIT = 'Recebido' AND "
                                 "DATBAI = ?1 AND NUMCON = ?2 AND COALESCE(DOCLAN, '') = "
                                 "COALESCE(?3, '') AND VLRREC = ?4 LIMIT 1");
    // The match uses the movement's raw field values. COALESCE makes a null DOCLAN and an empty
    // one compare equal, and LIMIT 1 stops at the first match.
    const auto rows = data.database().select(
        sql, {movement.fieldValue(movement.requireField(QStringLiteral("DATMOV"))),
              movement.fieldValue(movement.requireField(QStringLiteral("NUMCON"))),
              movement.fieldValue(movement.requireField(QStringLiteral("DOCLAN"))),
              movement.fieldValue(movement.requireField(QStringLiteral("VLRMOV")))});
    if (rows.isEmpty())
        return;
    // The first column of the first matching row is the title number named in the refusal.
    throw UserError(QStringLiteral("Este movimento registrou a baixa do título [%1]. Excluí-lo "
                                   "deixaria o título baixado sem o dinheiro em nenhuma conta, "
                                   "por isso nada foi excluído.")
                        .arg(rows.first().first().toString()));
}
