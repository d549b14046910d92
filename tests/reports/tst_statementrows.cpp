// The statement's movements, read through the account index per matching account,
// are the rows the plain listing over the date range finds, in the same order:
// accounts written in other cases and accents, wildcards, an empty pattern, days
// with many movements, movements without account, date or amount. The titles
// reports list their titles in the order of the search grid they leave behind.

#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "db/QueryDataset.h"
#include "db/Schema.h"
#include "db/SqlStatement.h"
#include "db/Values.h"
#include "reports/AccountStatement.h"
#include "reports/TitlesReport.h"
#include "titles/TitleDatasets.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Every column of every row, as the page would read it, in the order read.
using Rows = QList<QStringList>;

QVector<ColumnKind> listingKinds()
{
    QVector<ColumnKind> kinds;
    for (const char *table : {"TES310", "TES300"})
        for (const ColumnInfo &c : Schema::table(QLatin1String(table))->columns)
            kinds << c.kind;
    return kinds;
}

// The listing as the statement read it before: one condition per movement over the
// date range, through the translated query.
Rows plainListing(MainDatasets &data, bool allAccounts, bool onlyOpen, const QString &pattern,
                  const QString &start, const QString &end)
{
    QString sql = QStringLiteral("SELECT * FROM TES310, TES300");
    sql += allAccounts ? QStringLiteral(" WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND "
                                        "TES300.NUMCON = TES310.NUMCON")
                       : QStringLiteral(" WHERE TES310.NUMCON LIKE :Param1 AND DATMOV >= :Param2 "
                                        "AND DATMOV <= :Param3 AND TES300.NUMCON = TES310.NUMCON");
    if (onlyOpen)
        sql += QStringLiteral(" AND CONMOV = \"Não\" ");
    sql += QStringLiteral(" Order By DATMOV");
    QueryDataset q(data.database());
    q.setSql(sql);
    int param = 0;
    if (!allAccounts)
        q.setParamText(param++, pattern);
    q.setParamText(param++, start);
    q.setParamText(param, end);
    q.open();
    Rows rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int c = 0; c < q.fieldCount(); ++c)
            row << q.fieldText(c);
        rows << row;
    }
    return rows;
}

Rows listing(MainDatasets &data, bool allAccounts, bool onlyOpen, const QString &pattern,
             const QString &start, const QString &end)
{
    SqlStatement st(data.database(),
                    AccountStatement::listingSql(data.database().dialect(), allAccounts, onlyOpen));
    int param = 1;
    if (!allAccounts)
        st.bind(param++, pattern);
    st.bind(param++, Values::isoFromDate(*Values::parseDate(start)));
    st.bind(param++, Values::isoFromDate(*Values::parseDate(end)));
    if (onlyOpen)
        st.bind(param, QStringLiteral("Não"));
    const QVector<ColumnKind> kinds = listingKinds();
    Rows rows;
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < kinds.size(); ++c)
            row << st.text(c, kinds[c]);
        rows << row;
    }
    return rows;
}

} // namespace

class TestStatementRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    void sameRowsAsThePlainListing_data()
    {
        QTest::addColumn<QString>("pattern"); // the account as typed, wrapped in %
        QTest::addColumn<bool>("allAccounts");
        QTest::addColumn<bool>("onlyOpen");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QString first = QStringLiteral("01/01/2013");
        const QString last = QStringLiteral("31/12/2013");
        QTest::newRow("one account") << "%001%" << false << false << first << last;
        QTest::newRow("one account, not reconciled") << "%001%" << false << true << first << last;
        QTest::newRow("a prefix of two accounts") << "%001" << false << false << first << last;
        QTest::newRow("other case") << "%ABC%" << false << false << first << last;
        QTest::newRow("accent in the pattern") << "%ÁBC%" << false << false << first << last;
        QTest::newRow("accent in the account") << "%abd%" << false << false << first << last;
        QTest::newRow("a wildcard inside") << "%x_y%" << false << false << first << last;
        QTest::newRow("one character") << "%_%" << false << false << first << last;
        QTest::newRow("empty account") << "%%" << false << false << first << last;
        QTest::newRow("every account typed as a pattern")
            << "%(Todos)%" << false << false << first << last;
        QTest::newRow("no account matches") << "%999%" << false << false << first << last;
        QTest::newRow("one month") << "%%" << false << false << "01/03/2013"
                                   << "31/03/2013";
        QTest::newRow("one day, not reconciled") << "%%" << false << true << "15/03/2013"
                                                 << "15/03/2013";
        QTest::newRow("every account") << QString() << true << false << first << last;
        QTest::newRow("every account, not reconciled")
            << QString() << true << true << first << last;
    }

    void sameRowsAsThePlainListing()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, allAccounts);
        QFETCH(bool, onlyOpen);
        QFETCH(QString, start);
        QFETCH(QString, end);
        TestWorkspace ws;
        for (const char *account : {"'001'", "'0010'", "'abc'", "'Ábd'", "'xzy'", "'x_y'", "''"})
            ws.exec(QStringLiteral("INSERT INTO TES300 (NUMCON, DESCON, SALINI) VALUES (%1, "
                                   "'Conta ' || %1, 0)")
                        .arg(QString::fromUtf8(account)));
        // Movements name accounts in other cases, accents and none at all; many fall
        // on the same days, entered in no particular order of account.
        const QStringList numbers = {"'001'", "'0010'", "'abc'", "'ABC'", "'Abc'", "'ábc'",
                                     "'abd'", "'ÁBD'",  "'xzy'", "'x_y'", "''",    "NULL"};
        const QStringList reconciled = {"'Sim'", "'Não'", "'NAO'", "'não'", "NULL"};
        QRandomGenerator r(11);
        ws.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 600; ++i) {
            const QString date = r.bounded(15) == 0
                                     ? QStringLiteral("NULL")
                                     : QStringLiteral("'%1'").arg(Values::isoFromDate(
                                           QDate(2013, 3, 15).addDays(r.bounded(-120, 400))));
            ws.exec(QStringLiteral("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN, CREDEB, VLRMOV, "
                                   "HISMOV, CONMOV) VALUES (%1, %2, 'D%3', %4, %5, 'H%3', %6)")
                        .arg(numbers[r.bounded(numbers.size())], date, QString::number(i),
                             r.bounded(2) ? "'Crédito'" : "'Débito'",
                             r.bounded(10) == 0 ? QStringLiteral("NULL")
                                                : QString::number(r.bounded(1, 100000) / 100.0),
                             reconciled[r.bounded(reconciled.size())]));
        }
        ws.exec(QStringLiteral("COMMIT"));
        const Rows expected = plainListing(ws.data(), allAccounts, onlyOpen, pattern, start, end);
        const Rows found = listing(ws.data(), allAccounts, onlyOpen, pattern, start, end);
        // Only the patterns that name no account may find nothing.
        QCOMPARE(expected.isEmpty(),
                 pattern == QLatin1String("%999%") || pattern == QLatin1String("%(Todos)%"));
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            QCOMPARE(found[i], expected[i]);
    }

    void titlesInTheOrderOfTheSearchGrid_data()
    {
        QTest::addColumn<bool>("receivable");
        QTest::addColumn<bool>("byName");
        QTest::newRow("receivables by due date") << true << false;
        QTest::newRow("payables by due date") << false << false;
        QTest::newRow("receivables by name") << true << true;
        QTest::newRow("payables by name") << false << true;
    }

    // Many titles fall on the same days, entered in no order of situation or value,
    // some of a party that does not exist; names repeat in other cases and accents.
    void titlesInTheOrderOfTheSearchGrid()
    {
        QFETCH(bool, receivable);
        QFETCH(bool, byName);
        TestWorkspace ws;
        const QStringList names = {"Bruno", "álvaro", "ALVARO", "Carla & Cia"};
        for (int i = 0; i < names.size(); ++i)
            ws.exec(QStringLiteral("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('%1', '%2')")
                        .arg(i + 1)
                        .arg(names[i]));
        const QString table = receivable ? QStringLiteral("CRE200") : QStringLiteral("CAP100");
        const QString paid = receivable ? QStringLiteral("VLRREC") : QStringLiteral("VLRPAG");
        const QStringList situations = {receivable ? "'Recebido'" : "'Pago'", "'Aberto'",
                                        "'Cancelado'", "'Protestado'"};
        QRandomGenerator r(5);
        ws.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 80; ++i) {
            const QString situation = situations[r.bounded(situations.size())];
            ws.exec(
                QStringLiteral("INSERT INTO %1 (NUMTIT, CNPCPF, DATVEN, VLRTIT, TIPTIT, SITTIT, "
                               "DATBAI, %2) VALUES ('T%3', '%4', '%5', %6, 'Real', %7, "
                               "'2013-03-20', 10)")
                    .arg(table, paid, QString::number(i),
                         QString::number(r.bounded(1, names.size() + 2)),
                         Values::isoFromDate(QDate(2013, 3, 1).addDays(r.bounded(4))),
                         QString::number(r.bounded(1, 5) * 10), situation));
        }
        ws.exec(QStringLiteral("COMMIT"));

        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers << byName;
        const TitleKind kind = receivable ? TitleKind::Receivable : TitleKind::Payable;
        const auto lines = TitlesReport::build(ws.data(), dialogs, kind, QDate(2013, 3, 15));
        QVERIFY(lines);
        QStringList listed;
        for (qsizetype i = 0; i + 1 < lines->size(); ++i)
            if (lines->at(i) == QLatin1String("   <!-- Titulo -->") &&
                lines->at(i + 1) != QLatin1String("<b>TOTAL</b>"))
                listed << lines->at(i + 1);
        QueryDataset *search = TitleKinds::searchQuery(ws.data(), kind);
        QStringList shown;
        for (search->first(); !search->eof(); search->next())
            shown << search->fieldText(QStringLiteral("NUMTIT"));
        // Titles of the party that does not exist are in neither.
        QVERIFY(shown.size() > 40 && shown.size() < 80);
        QCOMPARE(listed, shown);
        // The grid was handed the rows the report read: read by the query itself,
        // they are the same rows in the same order.
        search->refresh();
        QStringList reread;
        for (search->first(); !search->eof(); search->next())
            reread << search->fieldText(QStringLiteral("NUMTIT"));
        QCOMPARE(reread, shown);
    }
};

QTEST_MAIN(TestStatementRows)
#include "tst_statementrows.moc"
