#pragma once

#include "db/Database.h"
#include "db/SqlStatement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <utility>

// Inserts one row straight into the file, bypassing the datasets, naming its columns:
// {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}}. Values are bound as given and go in
// as the engine stores them (ISO dates, doubles for amounts); a column not named
// stays null.
inline void insertRow(Database &db, const QString &table,
                      const QVector<std::pair<QString, QVariant>> &values)
{
    QStringList names;
    QStringList marks;
    QVector<QVariant> params;
    for (const auto &[name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        params << value;
    }
    SqlStatement st(db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    st.bindAll(params);
    st.step();
}
