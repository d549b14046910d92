#include "db/TableDataset.h"

#include "db/Database.h"
#include "db/SqlStatement.h"
#include "db/DbError.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

} // namespace

TableDataset::TableDataset(Database &db, const QString &tableName, QObject *parent)
    : Dataset(db, parent), m_table(Schema::table(tableName))
{
    if (!m_table)
        throw DbError(QStringLiteral("Tabela desconhecida: %1").arg(tableName));
    setObjectName(m_table->name);
}

std::vector<qint64> TableDataset::readRowIds() const
{
    std::vector<qint64> ids;
    SqlStatement st(database(), QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(m_table->name));
    sqlite3_stmt *raw = st.raw();
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(raw, 0));
    if (rc != SQLITE_DONE)
        throw DbError(database().lastError());
    return ids;
}

void TableDataset::open()
{
    if (isActive())
        return;
    rows().setRowIds({m_table}, readRowIds());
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
    std::vector<qint64> ids = readRowIds();
    int row = currentRow;
    if (currentId >= 0) {
        const auto it = std::lower_bound(ids.begin(), ids.end(), currentId);
        if (it != ids.end() && *it == currentId)
            row = int(it - ids.begin());
    }
    rows().setRowIds({m_table}, std::move(ids));
    setSnapshot(m_table->columns, std::max(row, 0));
}

int TableDataset::positionOf(qint64 id) const
{
    const auto &ids = const_cast<TableDataset *>(this)->rows().rowIds();
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    return (it != ids.end() && *it == id) ? int(it - ids.begin()) : -1;
}

bool TableDataset::locateRow(const QVector<int> &columns, const QStringList &values,
                             LocateOptions options, int &row)
{
    // The search runs in the engine, in table order; the first row that is also in
    // this snapshot wins.
    const bool partial = options.testFlag(LocateOption::PartialKey);
    const bool folded = options.testFlag(LocateOption::CaseInsensitive);
    QStringList conditions;
    QVector<QVariant> params;
    for (int k = 0; k < columns.size(); ++k) {
        const ColumnInfo &c = column(columns[k]);
        QString expr = c.name;
        if (c.kind == ColumnKind::Date)
            expr = QStringLiteral("vodiri_brdate(%1)").arg(c.name);
        else if (c.kind != ColumnKind::Text)
            expr = QStringLiteral("vodiri_numtext(%1)").arg(c.name);
        const QString &wanted = values[k];
        if (wanted.isEmpty()) {
            conditions << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(c.name);
            continue;
        }
        params << wanted;
        const int p = int(params.size());
        if (partial && folded)
            conditions << QStringLiteral("vodiri_prefix(%1, ?%2)").arg(expr).arg(p);
        else if (partial)
            conditions << QStringLiteral("substr(%1, 1, length(?%2)) = ?%2").arg(expr).arg(p);
        else if (folded)
            conditions << QStringLiteral("%1 = ?%2 COLLATE VODIRI").arg(expr).arg(p);
        else
            conditions << QStringLiteral("%1 = ?%2").arg(expr).arg(p);
    }
    SqlStatement st(database(), QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid")
                                    .arg(m_table->name, conditions.join(QStringLiteral(" AND "))));
    st.bindAll(params);
    while (st.step()) {
        const int position = positionOf(st.int64(0));
        if (position >= 0) {
            row = position;
            return true;
        }
    }
    return false;
}

QVector<QVariant> TableDataset::readStoredRow(qint64 id) const
{
    SqlStatement st(database(), QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(m_table->name));
    st.bind(1, id);
    QVector<QVariant> values;
    if (st.step())
        for (int c = 0; c < st.columnCount(); ++c)
            values.append(st.value(c));
    return values;
}

void TableDataset::checkUnchanged(qint64 id) const
{
    const QVector<QVariant> stored = readStoredRow(id);
    if (stored.isEmpty())
        throw DbError(QStringLiteral("O registro foi excluído por outro usuário do arquivo. "
                                     "Cancele a alteração e atualize os dados."));
    for (int c = 0; c < stored.size(); ++c)
        if (!sameValue(stored[c], m_original.value(c)))
            throw DbError(QStringLiteral("O registro foi alterado por outro usuário do arquivo "
                                         "depois de lido. Cancele a alteração e atualize os "
                                         "dados para ver a versão gravada."));
}

void TableDataset::postRecord()
{
    Database &db = database();
    QStringList names;
    QVector<QVariant> values;
    for (int c = 0; c < fieldCount(); ++c) {
        if (state() == DatasetState::Edit && !m_modified[c])
            continue;
        const QVariant v = storageValue(m_buffer[c], column(c));
        if (state() == DatasetState::Insert && v.isNull())
            continue;
        names << column(c).name;
        values << v;
    }

    qint64 id = -1;
    QVector<QVariant> stored;
    db.beginImmediate();
    try {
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
            id = sqlite3_last_insert_rowid(db.handle());
        } else {
            id = rows().rowId(recNo());
            checkUnchanged(id);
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
        // Read back inside the transaction: once committed, nothing may fail and
        // leave the record in insert state for a second post to write twice.
        stored = readStoredRow(id);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }

    const bool inserted = state() == DatasetState::Insert;
    rows().remember(0, id, stored);
    m_buffer.clear();
    m_modified.clear();
    m_original.clear();
    if (inserted) {
        auto &ids = rows().rowIds();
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
    db.beginImmediate();
    try {
        checkUnchanged(id);
        SqlStatement st(db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table->name));
        st.bind(1, id);
        st.step();
        db.commit();
    } catch (...) {
        db.rollback();
        m_original.clear();
        throw;
    }
    m_original.clear();
    auto &ids = rows().rowIds();
    ids.erase(ids.begin() + row);
    emit rowsReset();
    setCurrent(std::min(row, recordCount() - 1));
}
