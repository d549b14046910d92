#pragma once

#include "db/Dataset.h"
#include "db/Money.h"
#include "db/SqlTranslator.h"

#include <vector>

// A statement with named parameters. Opened, it keeps a read-only snapshot of its
// result rows; executed, it runs without rows (insert, update, delete).
class QueryDataset : public Dataset
{
    Q_OBJECT
public:
    explicit QueryDataset(Database &db, QObject *parent = nullptr);

    // Replacing the statement closes the query and forgets the parameters.
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }

    int paramCount() const { return int(m_params.size()); }
    QString paramName(int index) const;
    // Parameters by position (zero-based, in order of first appearance) or by name
    // (case-blind, with or without the colon). A text meets the kind of the column
    // it is compared with or stored in: a date as DD/MM/AAAA, a number with comma.
    void setParamText(int index, const QString &text);
    void setParamText(const QString &name, const QString &text);
    // A typed value (double, qint64, QDate, or null) bound as it is.
    void setParamValue(const QString &name, const QVariant &value);
    // An amount, bound as the number it is.
    void setParamMoney(const QString &name, Money value);
    QVariant paramValue(const QString &name) const;

    void open();
    // Opens the statement on rows that whoever ran the same query has just read, in
    // the statement's order: the row identities of its tables, one per table for
    // each row. False, and nothing opened, when the statement is not one read by row
    // identity or the identities do not fit its tables.
    bool openWithRowIds(std::vector<qint64> rowIds);
    void close();
    void refresh() override;
    // Runs the statement without result rows; returns the number of rows changed.
    int execSql();

private:
    struct Param {
        QString name;
        ColumnKind kind = ColumnKind::Text;
        QVariant value;
        bool typed = false; // set by setParamValue: bound without conversion
        bool assigned = false;
    };

    int paramIndex(const QString &name) const;
    const TranslatedSql &translated();
    QVector<QVariant> boundValues();
    // Whether the file holds key values that the statement's key equalities can
    // only find in their unfolded form.
    bool needsUnfolded(const TranslatedSql &t) const;
    // The table whose rows the statement lists whole, in their stored order (SELECT *
    // FROM the table, and nothing more), else nullptr.
    const TableInfo *wholeTable();
    // Whether the engine names the statement's result columns before running it.
    bool cursorDescribes(const QString &sql);
    // Reads the result into the snapshot; returns the result's columns as the engine
    // named them once it ran the statement (none for a read by row identity).
    QVector<ColumnInfo> readSnapshot(const QString &sql, bool byRowId,
                                     const QVector<QVariant> &values);

    QString m_sql;
    bool m_translatedValid = false;
    TranslatedSql m_translated;
    QVector<Param> m_params;
};
