#pragma once

// Helpers of the title tests: rows written straight into the file, and a page shown
// in an active window so that focus and the Tab key behave as for the user.

#include "TestWorkspace.h"

#include <QApplication>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace TitleTest {

using Row = QMap<QString, QString>;

// Inserts one row; values are as the file stores them (ISO dates, "1000.5" amounts),
// a missing column stays null.
inline void addRow(TestWorkspace &ws, const QString &table, const Row &row)
{
    QStringList names;
    QStringList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << it.key();
        QString v = it.value();
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        values << QLatin1Char('\'') + v + QLatin1Char('\'');
    }
    ws.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
}

inline void addParty(TestWorkspace &ws, const QString &cnpcpf, const QString &name,
                     const QString &monthlyRate = QString(), const QString &fineRate = QString())
{
    Row row{{"CNPCPF", cnpcpf}, {"NOMEMP", name}};
    if (!monthlyRate.isEmpty())
        row.insert("JURMES", monthlyRate);
    if (!fineRate.isEmpty())
        row.insert("MULEMP", fineRate);
    addRow(ws, "PES085", row);
}

inline bool showActive(QWidget &page)
{
    page.resize(801, 582);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page);
}

template <typename T> T *find(QWidget *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qWarning("no control named %s", qPrintable(name));
    return child;
}

} // namespace TitleTest
