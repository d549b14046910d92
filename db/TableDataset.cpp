#include "db/TableDataset.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SchemaKeys.h"
#include "db/SqlStatement.h"
#include "db/StoredValue.h"
#include "db/TextFold.h"
#include "db/Values.h"

#include <algorithm>

TableDataset::TableDataset(Database &db, const QString &tableName, QObject *parent)
    : Dataset(db, parent), m_table(Schema::table(tableName))
{
    if (!m_table)
        throw DbError(QStringLiteral("Tabela desconhecida: %1").arg(tableName));
    setObjectName(m_table->name);
}

void TableDataset::open()
{
    if (isActive())
        return;
    rows().setRowIds(m_table, RowStore::tableRowIds(database(), *m_table));
    setSnapshot(m_table->columns, 0);
}

void TableDataset::close()
{
    if (isActive())
        clearSnapshot();
}

void TableDataset::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    checkBrowseMode();
    const qint64 currentId = recNo() >= 0 ? rows().rowId(recNo()) : -1;
    const int currentRow = recNo();
    const auto ids = RowStore::tableRowIds(database(), *m_table);
    int row = currentRow;
    if (currentId >= 0) {
        const auto it = std::lower_bound(ids->begin(), ids->end(), currentId);
        if (it != ids->end() && *it == currentId)
            row = int(it - ids->begin());
    }
    rows().setRowIds(m_table, ids);
    setSnapshot(m_table->columns, std::max(row, 0));
}

qint64 TableDataset::currentRowId() const
{
    if (state() == DatasetState::Insert || recNo() < 0 || recNo() >= recordCount())
        return -1;
    return rows().rowId(recNo());
}

int TableDataset::positionOf(qint64 id) const
{
    const auto &ids = rows().rowIds();
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    return (it != ids.end() && *it == id) ? int(it - ids.begin()) : -1;
}

bool TableDataset::locateRow(const QVector<int> &columns, const QStringList &values,
                             LocateOptions options, int &row)
{
    // An exact match wins over a row that only begins with the values ("NF10" is
    // not "NF100/1"); the first row that begins with them is taken only when no row
    // equals them.
    if (findRow(columns, values, options, false, row))
        return true;
    return options.testFlag(LocateOption::PartialKey) &&
           findRow(columns, values, options, true, row);
}

bool TableDataset::findRow(const QVector<int> &columns, const QStringList &values,
                           LocateOptions options, bool prefix, int &row)
{
    // The search runs in the engine, through the key indexes; of the rows found, the
    // first in table order that is also in this snapshot wins. Text keys are found through their
    // NOCASE index by the folded value; the rows whose key holds what case folding
    // alone cannot compare (accents) come from the key's partial index.
    const bool folded = options.testFlag(LocateOption::CaseInsensitive);
    const Dialect &d = database().dialect();
    QStringList conditions; // true exactly for the matching rows
    QStringList checks;     // the same without the ranges of the key indexes
    QVector<QVariant> params;
    QStringList unfoldable; // text key columns to look up through their partial index
    auto param = [&params, &d](const QVariant &v, ColumnKind kind = ColumnKind::Text) {
        params << v;
        return d.param(int(params.size()), kind);
    };
    auto check = [&conditions, &checks](const QString &condition) {
        conditions << condition;
        checks << condition;
    };
    for (int k = 0; k < columns.size(); ++k) {
        const ColumnInfo &c = column(columns[k]);
        const QString &wanted = values[k];
        if (wanted.isEmpty()) {
            // A server's dates and numbers are never the empty text.
            check(c.kind == ColumnKind::Text || d.isSqlite()
                      ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(c.name)
                      : QStringLiteral("%1 IS NULL").arg(c.name));
            continue;
        }
        if (c.kind == ColumnKind::Date) {
            // A whole date is the stored ISO text, found through the date's index.
            const auto date = Values::parseDate(wanted);
            if (date && displayText(Values::isoFromDate(*date), c.kind) == wanted) {
                check(QStringLiteral("%1 = %2").arg(
                    c.name, param(Values::isoFromDate(*date), ColumnKind::Date)));
                continue;
            }
        }
        if (c.kind != ColumnKind::Text) {
            const QString expr =
                c.kind == ColumnKind::Date ? d.dateText(c.name) : d.numberText(c.name, c.kind);
            const QString p = param(wanted);
            if (prefix)
                check(QStringLiteral("substr(%1, 1, length(%2)) = %2").arg(expr, p));
            else
                check(QStringLiteral("%1 = %2").arg(expr, p));
            continue;
        }
        const QString p = param(wanted);
        if (Schema::isKeyColumn(m_table->name, c.name)) {
            // The key's index serves an equality or a range; the check after it is
            // the match itself. A server's index holds the keys folded, so its bounds
            // are folded whatever the match.
            const QString low = folded || !d.hasUnfoldedForm() ? TextFold::folded(wanted) : wanted;
            if (prefix)
                conditions << d.keyRange(c.name, param(low),
                                         param(low + QChar(0xDBFF) + QChar(0xDFFF)));
            else
                conditions << d.keyEquals(c.name, param(low));
            if (folded && d.hasUnfoldedForm())
                unfoldable << c.name;
        }
        if (folded && prefix)
            check(d.prefix(c.name, p));
        else if (folded)
            check(d.textEquals(c.name, p));
        else if (prefix)
            check(QStringLiteral("substr(%1, 1, length(%2)) = %2").arg(c.name, p));
        else
            check(QStringLiteral("%1 = %2").arg(c.name, p));
    }

    auto firstInSnapshot = [&](const QString &where) {
        const auto st = database().statements().acquire(
            QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(m_table->name, where));
        int found = -1;
        try {
            // Each statement binds what it names; a key's range is not in every one.
            const int named = st->parameterCount();
            for (int i = 0; i < named && i < params.size(); ++i)
                st->bind(i + 1, params[i]);
            // In the index's order: the first in table order is the least position.
            while (st->step()) {
                const int position = positionOf(st->int64(0));
                if (position >= 0 && (found < 0 || position < found))
                    found = position;
            }
        } catch (...) {
            st->reset();
            throw;
        }
        st->reset();
        return found;
    };
    const QString all = conditions.join(QStringLiteral(" AND "));
    int best = -1;
    // Without the range of the NOCASE index: the key's own check decides.
    best = firstInSnapshot(all);
    for (const QString &name : unfoldable) {
        QStringList where = checks;
        where.prepend(d.unfoldableKey(name));
        const int found = firstInSnapshot(where.join(QStringLiteral(" AND ")));
        if (found >= 0 && (best < 0 || found < best))
            best = found;
    }
    if (best < 0)
        return false;
    row = best;
    return true;
}

QVector<QVariant> TableDataset::readStoredRow(qint64 id, bool lock) const
{
    // The columns named: a server's table also holds the row's identity. Read for a
    // check that a write follows, the row is locked on a server until the write ends,
    // so that nobody changes it between the check and the write.
    SqlStatement st(database(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?%3")
                                    .arg(m_table->columnList(), m_table->name,
                                         lock ? database().dialect().forUpdate() : QString()));
    st.bind(1, id);
    QVector<QVariant> values;
    if (st.step())
        for (int c = 0; c < st.columnCount(); ++c)
            values.append(st.value(c));
    return values;
}

void TableDataset::checkUnchanged(qint64 id) const
{
    const QVector<QVariant> stored = readStoredRow(id, true);
    if (stored.isEmpty())
        throw DbError(QStringLiteral("O registro foi excluído por outro usuário do arquivo. "
                                     "Cancele a alteração e atualize os dados."));
    for (int c = 0; c < stored.size(); ++c)
        if (!StoredValue::same(stored[c], m_original.value(c)))
            throw DbError(QStringLiteral("O registro foi alterado por outro usuário do arquivo "
                                         "depois de lido. Cancele a alteração e atualize os "
                                         "dados para ver a versão gravada."));
}

void TableDataset::writeReplayable(const std::function<void()> &write)
{
    Database &db = database();
    // Only a write of its own, not a step of a caller's, is whole enough to run again:
    // a server that undid it for crossing another user's write undid all of it.
    const bool whole = !db.inWrite();
    for (int attempt = 0;; ++attempt) {
        db.beginImmediate();
        try {
            write();
            db.commit();
            return;
        } catch (const DbError &) {
            m_postingRowId = -1;
            db.rollback();
            if (!whole || attempt > 0 || db.lastFailure() != Failure::Conflict)
                throw;
        } catch (...) {
            m_postingRowId = -1;
            db.rollback();
            throw;
        }
    }
}

void TableDataset::postRecord()
{
    Database &db = database();
    QStringList names;
    QVector<QVariant> values;
    for (int c = 0; c < fieldCount(); ++c) {
        if (state() == DatasetState::Edit && !m_modified[c])
            continue;
        const QVariant v = pendingValue(c);
        if (state() == DatasetState::Insert && v.isNull())
            continue;
        names << column(c).name;
        values << v;
    }

    qint64 id = -1;
    QVector<QVariant> stored;
    writeReplayable([&] {
        id = -1;
        if (state() == DatasetState::Edit) {
            id = rows().rowId(recNo());
            checkUnchanged(id);
        }
        // Checked in the write's own transaction, so that no other copy of the
        // program can slip the same key in between.
        SchemaKeys::checkPost(db, *m_table, id, names, values,
                              state() == DatasetState::Edit ? m_original : QVector<QVariant>());
        if (state() == DatasetState::Insert) {
            QString sql;
            if (names.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table->name);
            } else {
                QStringList marks;
                for (int i = 1; i <= names.size(); ++i)
                    marks << QStringLiteral("?%1").arg(i);
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_table->name, names.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", ")));
            }
            SqlStatement st(db, sql);
            st.bindAll(values);
            st.step();
            id = db.lastInsertId();
        } else {
            if (!names.isEmpty()) {
                QStringList sets;
                for (int i = 0; i < names.size(); ++i)
                    sets << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
                SqlStatement st(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                        .arg(m_table->name, sets.join(QStringLiteral(", ")))
                                        .arg(names.size() + 1));
                st.bindAll(values);
                st.bind(int(names.size()) + 1, id);
                st.step();
            }
        }
        m_postingRowId = id;
        runAttachedWrite();
        m_postingRowId = -1;
        // Read back inside the transaction: once committed, nothing may fail and
        // leave the record in insert state for a second post to write twice.
        stored = readStoredRow(id);
    });

    const bool inserted = state() == DatasetState::Insert;
    rows().remember(0, id, stored);
    clearEditBuffer();
    if (inserted) {
        auto &ids = rows().ownRowIds();
        auto it = std::lower_bound(ids.begin(), ids.end(), id);
        // The engine gives the rowid of a last row that another program removed to the
        // next insert; the snapshot's entry for the removed row must not become a
        // second copy of the new one.
        if (it != ids.end() && *it == id)
            it = ids.erase(it);
        const int position = int(it - ids.begin());
        ids.insert(it, id);
        setState(DatasetState::Browse);
        emit rowsReset();
        setCurrent(position);
    } else {
        setState(DatasetState::Browse);
        emit currentChanged();
    }
}

void TableDataset::deleteRecord()
{
    Database &db = database();
    const int row = recNo();
    const qint64 id = rows().rowId(row);
    m_original = rowValues(row);
    try {
        writeReplayable([&] {
            checkUnchanged(id);
            SchemaKeys::checkDelete(db, *m_table, id);
            SqlStatement st(db,
                            QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table->name));
            st.bind(1, id);
            st.step();
        });
    } catch (...) {
        m_original.clear();
        throw;
    }
    m_original.clear();
    auto &ids = rows().ownRowIds();
    ids.erase(ids.begin() + row);
    emit rowsReset();
    setCurrent(std::min(row, recordCount() - 1));
}
