#pragma once

#include "db/Database.h"
#include "db/Money.h"

#include <QDate>
#include <QVector>
#include <QtGlobal>

#include <optional>

class Database;

// Where the money of all accounts is heading: today's balance of every account,
// then, day by day over the coming days, the open receivables coming in and the
// open payables going out on their due dates, as the cash flow walks them.
namespace CashProjection {

constexpr int horizonDays = 90;

struct Shortfall {
    QDate day;     // the first day the projected balance is below zero
    Money balance; // the balance at the end of that day
};

// The projection day by day, from which both the line and the chart of the
// process-flow page are drawn.
struct Day {
    QDate day;
    Money in;      // open receivables due that day; on today also those overdue
    Money out;     // the same for open payables
    Money balance; // all accounts at the end of the day
};
struct Projection {
    Money opening;     // all accounts today, before today's titles
    QVector<Day> days; // today and the `horizonDays` days after it

    // The first day whose balance is below zero; nullopt when none is.
    std::optional<Shortfall> shortfall() const;
    // Its place in `days`, -1 when none.
    int shortfallIndex() const;
};
Projection project(Database &db, const QDate &today);

// The first day within `horizonDays` after `today` (today included) on which the
// projected balance goes negative; nullopt when it stays at zero or above.
std::optional<Shortfall> firstShortfall(Database &db, const QDate &today);

// "Atenção: o saldo projetado fica negativo em 14/01/2027 (R$ -1.250,00)" or
// "Saldo projetado positivo nos próximos 90 dias".
QString message(const std::optional<Shortfall> &shortfall);
// An amount as the user reads money: "R$ -1.250,00".
QString currencyText(Money amount);

// Keeps the last answer while the file is unchanged, so showing the page again
// costs nothing; any write on this connection or a commit by another program on
// the file, or a new day, makes it compute again.
class Cache
{
public:
    const Projection &project(Database &db, const QDate &today);
    std::optional<Shortfall> firstShortfall(Database &db, const QDate &today)
    {
        return project(db, today).shortfall();
    }

private:
    bool m_valid = false;
    QDate m_today;
    Database::ChangeStamp m_stamp; // a file opened anew is another file
    Projection m_result;
};

} // namespace CashProjection
