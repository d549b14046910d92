#pragma once

#include "db/Money.h"
#include "titles/TitleKind.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class Database;
class Dialogs;
class MainDatasets;

// "Títulos por Vencimento": the open titles of each client (or supplier) by how many
// days they are overdue at a reference date, in the columns "A vencer", "1–30",
// "31–60", "61–90" and "Mais de 90", with the totals of each party and of all.
// Built in three steps: the prompts give the parameters, the rows are read from the
// file, and the page is written from them.
namespace AgingReport {

QString fileName(); // "Titulos_por_Vencimento.html"

constexpr int columnCount = 5;
using Amounts = std::array<Money, columnCount>;
QStringList columnNames();
// The column of a title due on `due` at `reference`: 0 while not overdue (due that
// day or later, or without a due date), then 1 to 4 by days overdue.
int columnOf(const std::optional<QDate> &due, const QDate &reference);

struct Params {
    TitleKind kind = TitleKind::Receivable;
    QDate reference;
    bool detail = false;
};
// Receivables or payables, the reference date (today offered) and the detail. A
// reference that is not a date shows the invalid-date message: nullopt, no page.
std::optional<Params> askParams(Dialogs &dialogs, const QDate &today);

struct Title {
    QString number;
    std::optional<QDate> due;
    Money value;
    int column = 0;
};
struct Party {
    QString name;
    QVector<Title> titles; // by due date
    Amounts totals{};
};
struct Rows {
    QVector<Party> parties; // by name, as names sort for a Brazilian reader
    Amounts totals{};
};
// The open titles of the kind, each under its party (a tax number that no party
// holds is shown as itself). Throws UserError for a due date the file holds that is
// no day. `step` is told of each title read.
Rows readRows(Database &db, const Params &params, const std::function<void(qint64)> &step = {});
QStringList page(const Params &params, const Rows &rows);

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, const QDate &today);
void run(MainDatasets &data, Dialogs &dialogs, const QDate &today = QDate::currentDate());

} // namespace AgingReport
