#pragma once

// Helpers of the title tests: rows written straight into the file, and a page shown
// in an active window so that focus and the Tab key behave as for the user.

#include "GuiTestHelpers.h"
#include "TestRows.h"
#include "TestWorkspace.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

namespace TitleTest {

using GuiTest::find;
using GuiTest::showActive;

using Row = QMap<QString, QString>;

// Inserts one row; values are as the file stores them (ISO dates, "1000.5" amounts),
// a missing column stays null.
inline void addRow(TestWorkspace &ws, const QString &table, const Row &row)
{
    QVector<std::pair<QString, QVariant>> values;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        values.append({it.key(), it.value()});
    insertRow(ws.database(), table, values);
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

} // namespace TitleTest
