#include "db/QueryDataset.h"

#include "db/Database.h"
#include "db/SqlStatement.h"
#include "db/DbError.h"
#include "db/Values.h"

#include <sqlite3.h>

QueryDataset::QueryDataset(Database &db, QObject *parent) : Dataset(db, parent) {}

void QueryDataset::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_translatedValid = false;
    m_params.clear();
    const TranslatedSql &t = translated();
    for (int i = 0; i < t.paramNames.size(); ++i)
        m_params.append(Param{t.paramNames[i], t.paramKinds[i], QVariant(), false, false});
}

const TranslatedSql &QueryDataset::translated()
{
    if (!m_translatedValid) {
        m_translated = SqlTranslator::translate(m_sql);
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

QVariant QueryDataset::paramValue(const QString &name) const
{
    const int index = paramIndex(name);
    return index < 0 ? QVariant() : m_params[index].value;
}

QVector<QVariant> QueryDataset::boundValues()
{
    QVector<QVariant> out;
    for (const Param &p : m_params) {
        if (!p.assigned)
            throw DbError(QStringLiteral("O parâmetro %1 do comando não recebeu valor.").arg(p.name));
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
        out << storageValue(text, ColumnInfo{p.name, p.kind,
                                             QStringLiteral("parâmetro %1").arg(p.name)});
    }
    return out;
}

void QueryDataset::open()
{
    if (isActive())
        return;
    const TranslatedSql &t = translated();
    const QVector<QVariant> values = boundValues();
    if (t.verb != TranslatedSql::Verb::Select)
        throw DbError(QStringLiteral("O comando não devolve registros: %1").arg(m_sql.trimmed()));

    if (!t.rowIdSql.isEmpty()) {
        QVector<const TableInfo *> tables;
        for (const QString &name : t.tables)
            tables << Schema::table(name);
        std::vector<qint64> ids;
        SqlStatement st(database(), t.rowIdSql);
        st.bindAll(values);
        sqlite3_stmt *raw = st.raw();
        const int n = int(tables.size());
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
            for (int i = 0; i < n; ++i)
                ids.push_back(sqlite3_column_int64(raw, i));
        if (rc != SQLITE_DONE)
            throw DbError(database().lastError());
        rows().setRowIds(tables, std::move(ids));
        setSnapshot(t.resultColumns, 0);
        return;
    }

    SqlStatement st(database(), t.sql);
    st.bindAll(values);
    QVector<ColumnInfo> columns = t.resultColumns;
    QVector<QVector<QVariant>> rows;
    while (st.step()) {
        QVector<QVariant> row;
        for (int c = 0; c < st.columnCount(); ++c)
            row.append(st.value(c));
        rows.append(row);
    }
    if (columns.size() != st.columnCount()) {
        columns.clear();
        for (int c = 0; c < st.columnCount(); ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(st.raw(), c));
            columns.append(ColumnInfo{name, ColumnKind::Text, name});
        }
    }
    this->rows().setValues(std::move(rows));
    setSnapshot(columns, 0);
}

void QueryDataset::close()
{
    if (isActive())
        clearSnapshot();
}

void QueryDataset::refresh()
{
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
    SqlStatement st(database(), t.sql);
    st.bindAll(values);
    while (st.step()) {
    }
    return st.changes();
}
