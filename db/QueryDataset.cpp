/*
 * Translates its statement through SqlTranslator for the connection's dialect and keeps the named
 * parameters in order of first appearance, turning them into bound values when the statement runs.
 * Opening fills the RowStore in one of three ways: a forward cursor with a deferred snapshot, a
 * list of row identities per table whose cells are fetched later, or every result value read at
 * once. setSql must come before any parameter is set, because it rebuilds the parameter list.
 * execSql uses the same translation but keeps no rows.
 */
#include "db/QueryDataset.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlStatement.h"
#include "db/TextFold.h"
#include "db/Values.h"

#include <QRegularExpression>

namespace {

// Result columns named by the engine, for a statement whose list the translator
// could not describe.
QVector<ColumnInfo> namedColumns(const SqlStatement &st)
{
    // Every column is taken as text, with the engine's name filled into both of its name places.
    QVector<ColumnInfo> columns;
    for (int c = 0; c < st.columnCount(); ++c) {
        const QString name = st.columnName(c);
        columns.append(ColumnInfo{name, ColumnKind::Text, name});
    }
    return columns;
}

} // namespace

QueryDataset::QueryDataset(Database &db, QObject *parent) : Dataset(db, parent) {}

void QueryDataset::setSql(const QString &sql)
{
    // Closing first means a snapshot never outlives the statement that produced it.
    close();
    // The same statement again (a walk over days) keeps its translation.
    if (sql != m_sql)
        m_translatedValid = false;
    m_sql = sql;
    // Values are dropped even when the text is unchanged, so every parameter must be set again
    // after each setSql.
    m_params.clear();
    const TranslatedSql &t = translated();
    // paramNames and paramKinds are read in parallel by index; each placeholder becomes an
    // unassigned parameter of the kind the translator reported.
    for (int i = 0; i < t.paramNames.size(); ++i)
        m_params.append(Param{t.paramNames[i], t.paramKinds[i], QVariant(), false, false});
}

const TranslatedSql &QueryDataset::translated()
{
    if (!m_translatedValid) {
        m_translated = SqlTranslator::translate(m_sql, database().dialect());
        m_translatedValid = true;
    }
    return m_translated;
}

QString QueryDataset::paramName(int index) const
{
    return m_params.value(index).name;
}

int QueryDataset::paramIndex(const QString &name) const
{
    // For example, " :pEMICHE " is trimmed, loses its colon and matches PEMICHE in any case; no
    // match gives -1, which the setters turn into a DbError.
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    for (int i = 0; i < m_params.size(); ++i)
        if (m_params[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void QueryDataset::setParamText(int index, const QString &text)
{
    if (index < 0 || index >= m_params.size())
        throw DbError(QStringLiteral("Parâmetro %1 não existe no comando.").arg(index));
    // Kept as text and converted only when bound, by boundValues, according to the parameter's
    // kind.
    m_params[index].value = text;
    m_params[index].typed = false;
    m_params[index].assigned = true;
}

void QueryDataset::setParamText(const QString &name, const QString &text)
{
    const int index = paramIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("O parâmetro %1 não existe no comando.").arg(name));
    setParamText(index, text);
}

void QueryDataset::setParamValue(const QString &name, const QVariant &value)
{
    const int index = paramIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("O parâmetro %1 não existe no comando.").arg(name));
    m_params[index].value = value;
    m_params[index].typed = true;
    m_params[index].assigned = true;
}

void QueryDataset::setParamMoney(const QString &name, Money value)
{
    // The amount is bound as its double, so 1234,5 goes in as 1234.5.
    setParamValue(name, value.toDouble());
}

QVariant QueryDataset::paramValue(const QString &name) const
{
    const int index = paramIndex(name);
    return index < 0 ? QVariant() : m_params[index].value;
}

// Throws a DbError at the first parameter never given a value, so opening or running with an unset
// parameter fails before the engine is reached.
QVector<QVariant> QueryDataset::boundValues()
{
    QVector<QVariant> out;
    for (const Param &p : m_params) {
        if (!p.assigned)
            throw DbError(
                QStringLiteral("O parâmetro %1 do comando não recebeu valor.").arg(p.name));
        if (p.typed) {
            if (p.value.typeId() == QMetaType::QDate)
                out << Values::isoFromDate(p.value.toDate());
            else
                out << p.value;
            continue;
        }
        const QString text = p.value.toString();
        if (p.kind == ColumnKind::Text) {
            out << text; // an empty text stays an empty text
            continue;
        }
        // Dates, amounts and whole numbers convert as a posted field does; an empty
        // text is no value.
        out << storageValue(text,
                            ColumnInfo{p.name, p.kind, QStringLiteral("parâmetro %1").arg(p.name)});
    }
    // Folded copies follow the named values, and each foldedParams entry is an index into them.
    // With two named values and foldedParams {1}, three values are bound: the third is TextFold's
    // form of the second. A null or out-of-range source binds null.
    const int named = int(out.size());
    for (const int source : translated().foldedParams) {
        const QVariant &v = out.value(source);
        out << (v.isNull() || source < 0 || source >= named
                    ? QVariant()
                    : QVariant(TextFold::folded(v.toString())));
    }
    return out;
}

bool QueryDataset::needsUnfolded(const TranslatedSql &t) const
{
    // Each key is split at its first dot into table and column; a one-row probe asks whether that
    // table holds any value meeting the schema's unfoldable condition, and the first hit is
    // enough.
    for (const QString &key : t.keyColumns) {
        const int dot = int(key.indexOf(QLatin1Char('.')));
        const QString column = key.mid(dot + 1);
        // Answered from the key's partial index, which holds only such values.
        const auto st = database().statements().acquire(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                .arg(key.left(dot), Schema::unfoldableCondition(column)));
        const bool found = st->step();
        // Reset right after the single step, so the shared statement is free for its next use.
        st->reset();
        if (found)
            return true;
    }
    return false;
}

const TableInfo *QueryDataset::wholeTable()
{
    // Matches only a bare SELECT * FROM name with an optional semicolon; anything more, even a
    // WHERE, rules it out.
    static const QRegularExpression whole(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+(\w+)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const TranslatedSql &t = translated();
    // Also ruled out when there is no row-identity form, more than one table, or any parameter.
    if (t.rowIdSql.isEmpty() || t.tables.size() != 1 || !m_params.isEmpty())
        return nullptr;
    const QRegularExpressionMatch m = whole.match(m_sql);
    if (!m.hasMatch())
        return nullptr;
    const TableInfo *table = Schema::table(m.captured(1));
    // The captured name must resolve to the same schema table that the translator found.
    return table && table == Schema::table(t.tables.first()) ? table : nullptr;
}

QVector<ColumnInfo> QueryDataset::readSnapshot(const QString &sql, bool byRowId,
                                               const QVector<QVariant> &values)
{
    const TranslatedSql &t = translated();
    if (const TableInfo *table = byRowId ? wholeTable() : nullptr) {
        // The same rowids as the table's own dataset, read once while nothing is
        // written in between.
        rows().setRowIds(table, RowStore::tableRowIds(database(), *table));
        return {};
    }
    const auto st = database().statements().acquire(sql);
    st->bindAll(values);
    // The ids are laid out row by row, one per table in the statement's order: two tables and
    // three rows give six ids.
    if (byRowId) {
        QVector<const TableInfo *> tables;
        for (const QString &name : t.tables)
            tables << Schema::table(name);
        std::vector<qint64> ids;
        const int n = int(tables.size());
        try {
            while (st->step())
                for (int i = 0; i < n; ++i)
                    ids.push_back(st->int64(i));
        } catch (...) {
            // The statement is reset before the error goes on, so the shared statement is never
            // left part-way through a run.
            st->reset();
            throw;
        }
        st->reset();
        rows().setRowIds(tables, std::move(ids));
        return {};
    }
    QVector<QVector<QVariant>> rows;
    QVector<ColumnInfo> described;
    try {
        // A server's statement describes its result only once it has run.
        bool more = st->step();
        described = namedColumns(*st);
        const int columns = int(described.size());
        for (; more; more = st->step()) {
            QVector<QVariant> row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.append(st->value(c));
            rows.append(row);
        }
    } catch (...) {
        st->reset();
        throw;
    }
    st->reset();
    // The local vector named rows hides the rows() accessor, hence this->.
    this->rows().setValues(std::move(rows));
    return described;
}

bool QueryDataset::cursorDescribes(const QString &sql)
{
    // The statement is prepared but never stepped; a column count above zero means the engine knew
    // the columns beforehand.
    const auto st = database().statements().acquire(sql);
    return st->columnCount() > 0;
}

void QueryDataset::open()
{
    // An open query is left as it is, so new parameter values take effect only after close or
    // refresh.
    if (isActive())
        return;
    const TranslatedSql &t = translated();
    const QVector<QVariant> values = boundValues();
    if (t.verb != TranslatedSql::Verb::Select)
        throw DbError(QStringLiteral("O comando não devolve registros: %1").arg(m_sql.trimmed()));
    // The unfolded forms are used only when the statement compares key columns and the file holds
    // values those comparisons would otherwise miss.
    const bool unfolded = !t.keyColumns.isEmpty() && needsUnfolded(t);
    const QString &sql = unfolded ? t.unfoldedSql : t.sql;
    const QString &rowIdSql = unfolded ? t.unfoldedRowIdSql : t.rowIdSql;
    const bool byRowId = !rowIdSql.isEmpty();

    QVector<ColumnInfo> columns = t.resultColumns;
    QVector<const TableInfo *> tables;
    if (byRowId)
        for (const QString &name : t.tables)
            tables << Schema::table(name);

    // Read forward only where the engine tells the result's columns before it runs
    // the statement, as the file's does; a server's is read whole.
    if (controlsDisabled() && (byRowId || cursorDescribes(sql))) {
        // Read forward; the snapshot is taken only if something asks for more than
        // the row under the statement.
        const auto st = database().statements().acquire(
            byRowId ? (unfolded ? t.unfoldedCursorSql : t.cursorSql) : sql);
        st->bindAll(values);
        // When the translator's column count differs from the engine's, the engine's names are
        // used instead.
        if (!byRowId && columns.size() != st->columnCount())
            columns = namedColumns(*st);
        const QString snapshotSql = byRowId ? rowIdSql : sql;
        // The lambda captures copies of the values and the choice made here, so a later snapshot
        // reads the same result this open would have read.
        rows().setCursor(st, tables, [this, snapshotSql, byRowId, values] {
            readSnapshot(snapshotSql, byRowId, values);
        });
        setSnapshot(columns, 0);
        return;
    }

    // Without a forward cursor, a row-identity read fills the store at once and keeps the
    // translator's columns.
    if (byRowId) {
        readSnapshot(rowIdSql, true, values);
        setSnapshot(columns, 0);
        return;
    }
    // A read by values keeps the translator's columns only when their count matches what the
    // engine returned.
    const QVector<ColumnInfo> described = readSnapshot(sql, false, values);
    if (columns.size() != described.size())
        columns = described;
    setSnapshot(columns, 0);
}

bool QueryDataset::openWithRowIds(std::vector<qint64> rowIds)
{
    close();
    const TranslatedSql &t = translated();
    // The ids must come in whole rows: with two tables, six ids open three rows, while five give
    // false.
    if (t.verb != TranslatedSql::Verb::Select || t.rowIdSql.isEmpty() || t.tables.isEmpty() ||
        rowIds.size() % std::size_t(t.tables.size()) != 0)
        return false;
    QVector<const TableInfo *> tables;
    for (const QString &name : t.tables)
        tables << Schema::table(name);
    rows().setRowIds(tables, std::move(rowIds));
    setSnapshot(t.resultColumns, 0);
    return true;
}

void QueryDataset::close()
{
    if (isActive())
        clearSnapshot();
}

void QueryDataset::refresh()
{
    // The row number is restored after the reopen, clamped to the new last row; from the first row
    // nothing moves.
    const int row = recNo();
    close();
    open();
    if (row > 0)
        moveTo(std::min(row, recordCount() - 1));
}

int QueryDataset::execSql()
{
    const TranslatedSql &t = translated();
    const QVector<QVariant> values = boundValues();
    // Parameters and the unfolded choice work as in open, but any verb is accepted and the
    // statement is stepped until it yields no more rows.
    const bool unfolded = !t.keyColumns.isEmpty() && needsUnfolded(t);
    const auto st = database().statements().acquire(unfolded ? t.unfoldedSql : t.sql);
    try {
        st->bindAll(values);
        while (st->step()) {
        }
    } catch (...) {
        st->reset();
        throw;
    }
    st->reset();
    // Read after the reset: the number of rows changed, as the statement reports it.
    return st->changes();
}
