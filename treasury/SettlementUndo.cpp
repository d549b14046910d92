/*
 * Undoes a title's settlement starting from the current treasury movement. run reads the current
 * row, plan decides without writing what can be undone, question builds the confirmation text,
 * apply checks again and writes inside one immediate transaction, and showUndone refreshes the
 * pages. A settlement with a standing history record is restored from that record. An older
 * settlement without one is found by matching the title's settled values to the movement. Matching
 * depends on column positions in the movement row and in the settled-column list, so the constants
 * below must follow those orders.
 */
#include "treasury/SettlementUndo.h"

#include "db/Database.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/SchemaKeys.h"
#include "db/SqlStatement.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "titles/TitleDatasets.h"
#include "treasury/MovementTypes.h"

using SettlementHistory::Entry;

namespace {

// TES310 columns by position.
constexpr int NumconAt = 0;
constexpr int DatmovAt = 1;
constexpr int DoclanAt = 2;
// Position 3 is TIPMOV; position 4 is CREDEB, which sameMovement uses by number.
constexpr int TipmovAt = 3;
constexpr int VlrmovAt = 5;
constexpr int ConmovAt = 7;
// Settled columns by position (SettlementHistory::settledColumns).
constexpr int PaidAt = 2;
constexpr int InterestAt = 5;
constexpr int AbatementAt = 7;

QString money(const QVariant &stored)
{
    // Goes through Money first, so the stored double is taken to whole cents before it is printed
    // with two decimals under the Brazilian locale.
    const Money amount = Money::fromDouble(stored.toDouble());
    return QStringLiteral("R$ ") + Values::brazil().toString(double(amount.cents()) / 100, 'f', 2);
}

QString text(const QVector<QVariant> &values, int at)
{
    // QVector::value gives an empty QVariant past the end, so a short row yields empty text
    // instead of failing.
    return values.value(at).toString();
}

// Whether two movements are the one that paid the title: the same account, day,
// document, sign and amount.
bool sameMovement(const QVector<QVariant> &a, const QVector<QVariant> &b)
{
    // NUMCON, DATMOV, DOCLAN, CREDEB, VLRMOV
    for (const int c : {0, 1, 2, 4, 5})
        if (!SettlementHistory::sameValue(a.value(c), b.value(c)))
            return false;
    return true;
}

// The captions of the settled columns whose values differ, or nothing.
QStringList changedColumns(const QString &table, const QVector<QVariant> &now,
                           const QVector<QVariant> &then)
{
    // now and then are compared position by position, so both must follow the order of
    // settledColumns for the table.
    const QStringList columns = SettlementHistory::settledColumns(table);
    const TableInfo *info = Schema::table(table);
    QStringList out;
    for (int i = 0; i < columns.size(); ++i)
        if (!SettlementHistory::sameValue(now.value(i), then.value(i)))
            out << info->columns[info->indexOf(columns[i])].caption;
    return out;
}

QString partyOf(Database &db, const QString &table, qint64 titleRowId)
{
    // Reads the title's tax id by rowid; a missing title gives an empty id.
    const QString taxId =
        db.select(QStringLiteral("SELECT CNPCPF FROM %1 WHERE rowid = ?1").arg(table), {titleRowId})
            .value(0)
            .value(0)
            .toString();
    const Dialect &d = db.dialect();
    // The person is looked up with the masks removed on both sides, so a formatted id matches an
    // unformatted one; the lowest rowid wins when several match.
    const QString name =
        db.select(QStringLiteral("SELECT NOMEMP FROM PES085 WHERE %1 ORDER BY rowid LIMIT 1")
                      .arg(d.textEquals(SchemaKeys::withoutMaskSql(QStringLiteral("CNPCPF")),
                                        d.param(1, ColumnKind::Text))),
                  {SchemaKeys::withoutMask(taxId)})
            .value(0)
            .value(0)
            .toString();
    // Falls back to the tax id when no person, or no name, is found.
    return name.isEmpty() ? taxId : name;
}

SettlementUndo::Plan refused(const QString &why)
{
    // A refused plan carries only its reason; recorded stays false and the entry stays default.
    SettlementUndo::Plan plan;
    plan.refusal = why;
    return plan;
}

QString nothingSettled()
{
    return QStringLiteral("Este movimento não baixou nenhum título: não há baixa a estornar.");
}

// A recorded settlement that still stands: undone only while the title holds what
// the settlement wrote, so that nothing changed since is undone with it.
SettlementUndo::Plan standing(Database &db, const Entry &entry)
{
    // The title is looked up by the rowid recorded before the settlement.
    const auto now = SettlementHistory::title(db, entry.table, entry.before.rowId);
    if (!now)
        return refused(QStringLiteral("O título [%1] baixado por este movimento não existe mais "
                                      "no arquivo: não há baixa a estornar.")
                           .arg(entry.before.number));
    // The comparison is with the values the settlement wrote (after), so any later edit to a
    // settled column blocks the undo.
    const QStringList changed = changedColumns(entry.table, now->values, entry.after);
    if (!changed.isEmpty())
        return refused(QStringLiteral("O título [%1] foi alterado depois da baixa (%2): estornar a "
                                      "baixa desfaria essa alteração, por isso nada foi gravado.")
                           .arg(entry.before.number, changed.join(QStringLiteral(", "))));
    SettlementUndo::Plan plan;
    plan.recorded = true;
    plan.entry = entry;
    plan.partyName = partyOf(db, entry.table, entry.before.rowId);
    return plan;
}

// A settlement made before the record was kept: the title that carries the
// movement's day, account, document and amount, and that no recorded settlement
// claims.
SettlementUndo::Plan unrecorded(Database &db, qint64 movementRowId,
                                const QVector<QVariant> &movement)
{
    using MovementTypes::Action;
    // An empty sign is passed so that the type alone decides; template types and transfers end up
    // refused as settling nothing.
    const Action action = MovementTypes::actionFor(text(movement, TipmovAt), QString());
    if (action != Action::PayableSettlement && action != Action::ReceivableSettlement)
        return refused(nothingSettled());
    const bool payable = action == Action::PayableSettlement;
    const QString table =
        TitleKinds::tableName(payable ? TitleKind::Payable : TitleKind::Receivable);
    // Picks the lowest-rowid title with the settled status, a settlement day equal to the
    // movement's day, the same account and amount, and a document equal under COALESCE, so a NULL
    // document matches an empty one. A title already claimed by a history record not yet undone is
    // left out.
    const auto rows = db.select(
        QStringLiteral("SELECT rowid FROM %1 WHERE SITTIT = '%2' AND DATBAI = ?1 AND NUMCON = ?2 "
                       "AND COALESCE(DOCLAN, '') = COALESCE(?3, '') AND %3 = ?4 AND rowid NOT IN "
                       "(SELECT TITULO FROM %4 WHERE TABELA = '%1' AND ESTORNADO_EM IS NULL) "
                       "ORDER BY rowid LIMIT 1")
            .arg(table, payable ? QStringLiteral("Pago") : QStringLiteral("Recebido"),
                 TitleKinds::settledColumn(payable ? TitleKind::Payable : TitleKind::Receivable),
                 QLatin1String(SettlementHistory::tableName)),
        {movement.value(DatmovAt), movement.value(NumconAt), movement.value(DoclanAt),
         movement.value(VlrmovAt)});
    if (rows.isEmpty())
        return refused(nothingSettled());
    // The rowid comes from the select just made, and the title is read from it outside any
    // transaction.
    const auto title = SettlementHistory::title(db, table, rows.first().first().toLongLong());
    SettlementUndo::Plan plan;
    // The id -1 marks an entry with no history row yet; before and after both start as the title's
    // current values, and before is then changed below.
    plan.entry = Entry{-1,
                       table,
                       *title,
                       title->values,
                       movementRowId,
                       movement,
                       QLatin1String(SettlementHistory::unrecorded),
                       QDateTime(),
                       QDateTime()};
    // Open, without the settlement's day, amount, account and document; the interest,
    // fine and abatement before it are not known and stay as they are.
    QVector<QVariant> &open = plan.entry.before.values;
    // Index 0 becomes the open status and 1 to 4 are cleared; from index 5 on, the title keeps its
    // current values, such as interest and abatement.
    open[0] = QStringLiteral("Aberto");
    for (int i = 1; i <= 4; ++i)
        open[i] = QVariant();
    plan.partyName = partyOf(db, table, title->rowId);
    return plan;
}

} // namespace

SettlementUndo::Plan SettlementUndo::plan(Database &db, qint64 movementRowId,
                                          const QVector<QVariant> &shown)
{
    // Without the history table there are no entries, and every movement goes to the unrecorded
    // search.
    const QVector<Entry> entries = SettlementHistory::exists(db)
                                       ? SettlementHistory::entriesOfMovement(db, movementRowId)
                                       : QVector<Entry>();
    // The first entry not yet undone whose recorded movement matches the shown one wins; entries
    // already undone are passed over.
    for (const Entry &entry : entries)
        if (!entry.undoneAt.isValid() && sameMovement(entry.movement, shown))
            return standing(db, entry);
    // The movement is read from the file again, so a row changed or deleted by another user is
    // caught before the search for an unrecorded title.
    const auto stored = SettlementHistory::movement(db, movementRowId);
    // Undoing deletes the movement: the page still showing it is a step behind.
    if (!stored && !entries.isEmpty() && entries.first().undoneAt.isValid())
        return refused(
            QStringLiteral("A baixa do título [%1] feita por este movimento já foi "
                           "estornada em %2. Atualize os dados (F5).")
                .arg(entries.first().before.number,
                     Values::brazil().toString(entries.first().undoneAt,
                                               QStringLiteral("dd/MM/yyyy 'às' HH:mm"))));
    // This also refuses a movement that is missing when no undone entry explains why.
    if (!stored || !sameMovement(*stored, shown))
        return refused(QStringLiteral("Este movimento foi alterado ou excluído por outro usuário "
                                      "do arquivo. Atualize os dados (F5)."));
    // A record of an undone settlement under this rowid belongs to a movement deleted
    // since; the engine gives its number to the next one.
    return unrecorded(db, movementRowId, *stored);
}

QString SettlementUndo::question(const Plan &plan)
{
    const Entry &e = plan.entry;
    // The date is stored as ISO and shown in the Brazilian form.
    const QString movement =
        QStringLiteral("o movimento de %1 na conta %2")
            .arg(Values::brFromIso(text(e.movement, DatmovAt)), text(e.movement, NumconAt));
    QString out;
    // A recorded plan names the paid amount only; an unrecorded one also warns that interest and
    // abatement keep their current values.
    if (plan.recorded)
        out = QStringLiteral("Estornar a baixa do título [%1] de %2, no valor de %3?\n\nO título "
                             "volta a ficar \"Aberto\", com os valores de antes da baixa, e %4 "
                             "é excluído.")
                  .arg(e.before.number, plan.partyName, money(e.after.value(PaidAt)), movement);
    else
        out =
            QStringLiteral("O título [%1] de %2 foi baixado por este movimento, no valor de %3, "
                           "antes de o programa guardar o registro das baixas. Os juros e o "
                           "abatimento de antes da baixa não são conhecidos: eles ficam com os "
                           "valores atuais (juros %4, abatimento %5).\n\nEstornar a baixa mesmo "
                           "assim? O título volta a ficar \"Aberto\" e %6 é excluído.")
                .arg(e.before.number, plan.partyName, money(e.after.value(PaidAt)),
                     money(e.after.value(InterestAt)), money(e.after.value(AbatementAt)), movement);
    // The warning is added to either text; only the exact text "Sim" counts as reconciled.
    if (text(e.movement, ConmovAt) == QLatin1String("Sim"))
        out += QStringLiteral("\n\nAtenção: o movimento está marcado como conciliado com o "
                              "extrato do banco.");
    return out;
}

void SettlementUndo::apply(Database &db, const Plan &plan)
{
    const Entry &e = plan.entry;
    // The transaction starts before the rereads, so the checks and the writes see the same state.
    db.beginImmediate();
    try {
        const auto movement = SettlementHistory::movement(db, e.movementRowId);
        const auto title = SettlementHistory::title(db, e.table, e.before.rowId);
        // For a recorded plan, its history row must still have no undo time; an unrecorded plan
        // has no row to check.
        const bool stillStanding =
            !plan.recorded ||
            !db.select(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?1 AND ESTORNADO_EM IS NULL")
                           .arg(QLatin1String(SettlementHistory::tableName)),
                       {e.id})
                 .isEmpty();
        // The throw is caught below, so the transaction is rolled back before the UserError
        // reaches the caller.
        if (!movement || !sameMovement(*movement, e.movement) || !title ||
            !changedColumns(e.table, title->values, e.after).isEmpty() || !stillStanding)
            throw UserError(QStringLiteral("O movimento ou o título [%1] foi alterado por outro "
                                           "usuário do arquivo enquanto isso. Nada foi gravado; "
                                           "atualize os dados (F5) e tente de novo.")
                                .arg(e.before.number));
        const QStringList columns = SettlementHistory::settledColumns(e.table);
        QStringList sets;
        // Three settled columns A, B, C give "A = ?1, B = ?2, C = ?3", and the rowid below becomes
        // ?4.
        for (int i = 0; i < columns.size(); ++i)
            sets << QStringLiteral("%1 = ?%2").arg(columns[i]).arg(i + 1);
        SqlStatement restore(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                     .arg(e.table, sets.join(QStringLiteral(", ")))
                                     .arg(columns.size() + 1));
        // The before values are bound in list order, so they must hold one value per settled
        // column, in the same order.
        restore.bindAll(e.before.values);
        restore.bind(int(columns.size()) + 1, e.before.rowId);
        restore.step();
        SqlStatement remove(db, QStringLiteral("DELETE FROM TES310 WHERE rowid = ?1"));
        remove.bind(1, e.movementRowId);
        remove.step();
        const QDateTime now = QDateTime::currentDateTime();
        // Both branches store the movement as reread inside the transaction, so its values stay in
        // the history after the delete.
        if (plan.recorded) {
            SettlementHistory::markUndone(db, e.id, *movement, now);
        } else {
            // The unrecorded settlement gets a history row already marked undone, so a later plan
            // passes over it.
            Entry undone = e;
            undone.movement = *movement;
            undone.undoneAt = now;
            SettlementHistory::insert(db, undone);
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

bool SettlementUndo::run(Dialogs &dialogs)
{
    // A movement being typed would have unsaved values that the row read here would not show.
    TableDataset &movements = *m_data.ADOTable_TES310;
    if (movements.isEditing()) {
        dialogs.showMessage(QStringLiteral("Grave ou cancele o movimento em digitação antes de "
                                           "estornar uma baixa."));
        return false;
    }
    const qint64 rowId = movements.currentRowId();
    // A negative rowid means there is no current movement.
    if (rowId < 0) {
        dialogs.showMessage(nothingSettled());
        return false;
    }
    QVector<QVariant> shown;
    // The shown values are taken in the dataset's field order, which must match the TES310
    // positions used above.
    for (int c = 0; c < movements.fieldCount(); ++c)
        shown << movements.fieldValue(c);
    Database &db = m_data.database();
    const Plan found = plan(db, rowId, shown);
    if (!found.refusal.isEmpty()) {
        dialogs.showMessage(found.refusal);
        return false;
    }
    // A "No" answer leaves everything unwritten.
    if (!dialogs.askYesNo(QStringLiteral("Estornar baixa"), question(found)))
        return false;
    // A UserError from apply leaves run by the exception, before the refresh and the success
    // message.
    apply(db, found);
    showUndone(found);
    dialogs.showMessage(QStringLiteral("Baixa do título [%1] estornada: o título voltou a ficar "
                                       "\"Aberto\" e o movimento foi excluído.")
                            .arg(found.entry.before.number));
    return true;
}

void SettlementUndo::showUndone(const Plan &plan)
{
    // The movement table is refreshed so that the deleted movement disappears from the page.
    m_data.ADOTable_TES310->refresh();
    // Any table other than the payable one is treated as receivable.
    const TitleKind kind = plan.entry.table == TitleKinds::tableName(TitleKind::Payable)
                               ? TitleKind::Payable
                               : TitleKind::Receivable;
    QueryDataset &search = *TitleKinds::searchQuery(m_data, kind);
    if (search.isActive())
        search.refresh();
    // A title being typed on its page is left as it is rather than thrown away.
    TableDataset &titles = *TitleKinds::titleTable(m_data, kind);
    if (!titles.isEditing()) {
        titles.close();
        titles.open();
    }
}
