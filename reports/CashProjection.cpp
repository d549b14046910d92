#include "reports/CashProjection.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/Values.h"

#include <QMap>
#include <QVariant>

namespace {

// Amounts are summed by the engine as whole ten-thousandths, rounded row by row as
// Money rounds, so the totals are exact.
QString units(const Dialect &d, const char *column)
{
    return d.unitsOf(QLatin1String(column));
}

QString day(const Dialect &d, int n)
{
    return d.param(n, ColumnKind::Date);
}

// The situation of an open title, as the pages compare it.
QString open(const Dialect &d, const char *column)
{
    return d.textEquals(QLatin1String(column), QStringLiteral("'Aberto'"));
}

Money moneyAt(const QVector<QVector<QVariant>> &rows, int column = 0)
{
    return rows.isEmpty() ? Money() : Money::fromUnits(rows.first().value(column).toLongLong());
}

// Today's balance of all accounts: their initial balances plus the credits and minus
// the debits moved up to today, as the account statement proposes it; read from the
// daily totals the engine keeps or, on a file that could not be given them (an older
// layout on a read-only medium), from the movements themselves. Both count the same
// rows the same way.
QString balanceStatement(const Dialect &d, bool totals)
{
    const QString moved =
        totals ? QStringLiteral("SELECT COALESCE(SUM(CASE WHEN SITUACAO = 'Crédito' THEN "
                                "UNIDADES ELSE -UNIDADES END), 0) FROM %1 WHERE ORIGEM = "
                                "'TES310' AND DIA <= %2")
                     .arg(QLatin1String(Schema::dailyTotalsTable), day(d, 1))
               // The whole table is read, which is quicker straight than through the
               // date index: most of a file is before today.
               : QStringLiteral("SELECT COALESCE(SUM(CASE WHEN CREDEB = 'Crédito' THEN %1 ELSE "
                                "-%1 END), 0) FROM TES310%2 WHERE DATMOV <= %3")
                     .arg(units(d, "VLRMOV"), d.notIndexed(), day(d, 1));
    return QStringLiteral("SELECT (SELECT COALESCE(SUM(%1), 0) FROM TES300) + (%2)")
        .arg(units(d, "SALINI"), moved);
}

// The open titles of one table, the same two ways.
struct OpenTitles {
    QString overdue; // ?1 today
    QString byDay;   // ?1 first day, ?2 last day
};

OpenTitles openTitles(const Dialect &d, bool totals, const char *table)
{
    if (totals)
        return {QStringLiteral("SELECT COALESCE(SUM(UNIDADES), 0) FROM %1 WHERE ORIGEM = '%2' "
                               "AND DIA < %3 AND %4")
                    .arg(QLatin1String(Schema::dailyTotalsTable), QLatin1String(table), day(d, 1),
                         open(d, "SITUACAO")),
                QStringLiteral("SELECT DIA, SUM(UNIDADES) FROM %1 WHERE ORIGEM = '%2' AND DIA "
                               ">= %3 AND DIA <= %4 AND %5 GROUP BY DIA")
                    .arg(QLatin1String(Schema::dailyTotalsTable), QLatin1String(table), day(d, 1),
                         day(d, 2), open(d, "SITUACAO"))};
    return {QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2%3 WHERE DATVEN < %4 AND %5")
                .arg(units(d, "VLRTIT"), QLatin1String(table), d.notIndexed(), day(d, 1),
                     open(d, "SITTIT")),
            QStringLiteral("SELECT DATVEN, SUM(%1) FROM %2 WHERE DATVEN >= %3 AND DATVEN <= %4 "
                           "AND %5 GROUP BY DATVEN")
                .arg(units(d, "VLRTIT"), QLatin1String(table), day(d, 1), day(d, 2),
                     open(d, "SITTIT"))};
}

// Open titles due within the window, summed per due date.
void addByDay(Database &db, const OpenTitles &titles, const QString &from, const QString &to,
              QMap<QString, Money> &days)
{
    for (const auto &row : db.select(titles.byDay, {from, to}))
        days[row.value(0).toString()] += Money::fromUnits(row.value(1).toLongLong());
}

} // namespace

namespace CashProjection {

Projection project(Database &db, const QDate &today)
{
    // Only open titles enter: a settled one is already in the accounts' balances.
    // Forecasts ("Previsão") count like real titles, as the cash flow counts them
    // unless asked for real titles only. A receivable and a payable due on the same
    // day are taken together: the day's closing balance is what the flow shows
    // after its outflows.
    const QString from = Values::isoFromDate(today);
    const QString to = Values::isoFromDate(today.addDays(horizonDays));
    const bool totals = Schema::hasDailyTotals(db);
    const Dialect &d = db.dialect();
    const OpenTitles in = openTitles(d, totals, "CRE200");
    const OpenTitles out = openTitles(d, totals, "CAP100");
    Projection p;
    p.opening = moneyAt(db.select(balanceStatement(d, totals), {from}));
    // Open titles already past due are still expected, so they count on today.
    QMap<QString, Money> ins;  // ISO day -> the day's open receivables, in date order
    QMap<QString, Money> outs; // the same for payables
    ins[from] = moneyAt(db.select(in.overdue, {from}));
    outs[from] = moneyAt(db.select(out.overdue, {from}));
    addByDay(db, in, from, to, ins);
    addByDay(db, out, from, to, outs);

    // A due date the file holds in a form that is not a day (30/02) is still
    // counted, on the first day after it.
    auto nextIn = ins.cbegin();
    auto nextOut = outs.cbegin();
    Money balance = p.opening;
    for (int i = 0; i <= horizonDays; ++i) {
        Day d{today.addDays(i), Money(), Money(), Money()};
        const QString iso = Values::isoFromDate(d.day);
        for (; nextIn != ins.cend() && nextIn.key() <= iso; ++nextIn)
            d.in += nextIn.value();
        for (; nextOut != outs.cend() && nextOut.key() <= iso; ++nextOut)
            d.out += nextOut.value();
        balance += d.in - d.out;
        d.balance = balance;
        p.days.append(d);
    }
    return p;
}

int Projection::shortfallIndex() const
{
    for (int i = 0; i < days.size(); ++i)
        if (days[i].balance < Money())
            return i;
    return -1;
}

std::optional<Shortfall> Projection::shortfall() const
{
    const int i = shortfallIndex();
    if (i < 0)
        return std::nullopt;
    return Shortfall{days[i].day, days[i].balance};
}

std::optional<Shortfall> firstShortfall(Database &db, const QDate &today)
{
    return project(db, today).shortfall();
}

QString currencyText(Money amount)
{
    // The cents a report shows for the same amount.
    const qint64 signedCents = amount.cents();
    const qint64 cents = signedCents < 0 ? -signedCents : signedCents;
    QString whole = QString::number(cents / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return QStringLiteral("R$ %1%2,%3")
        .arg(signedCents < 0 ? QStringLiteral("-") : QString(), whole)
        .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString message(const std::optional<Shortfall> &shortfall)
{
    if (!shortfall)
        return QStringLiteral("Saldo projetado positivo nos próximos %1 dias").arg(horizonDays);
    return QStringLiteral("Atenção: o saldo projetado fica negativo em %1 (%2)")
        .arg(Values::formatDate(shortfall->day), currencyText(shortfall->balance));
}

const Projection &Cache::project(Database &db, const QDate &today)
{
    const Database::ChangeStamp stamp = db.changeStamp();
    if (!m_valid || m_today != today || m_stamp != stamp) {
        m_result = CashProjection::project(db, today);
        m_valid = true;
        m_today = today;
        m_stamp = stamp;
    }
    return m_result;
}

} // namespace CashProjection
