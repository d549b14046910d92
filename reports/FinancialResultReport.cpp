#include "reports/FinancialResultReport.h"

#include "db/Database.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/SqlStatement.h"
#include "db/TextFold.h"
#include "db/Values.h"
#include "db/Vocabulary.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"
#include "reports/RowWalk.h"

#include <QHash>

#include <array>
#include <functional>

using ReportHtml::amount;
using ReportHtml::escape;

namespace {

const QString labelIndent = QStringLiteral("   &nbsp;&nbsp;&nbsp;&nbsp;");
const QString revenueLabel = QStringLiteral("Receita Operacional Bruta (Venda/Serviço)");

struct ResultClass {
    StoredText clagas;      // also the total row's label
    const char *heading;    // label of the heading row of the detail listing
    int totalDots;          // dots after the total label
    int lineDots;           // the dot line under it
    QString (*movements)(); // condition of the treasury movements that count with it
    const char *result;     // the result row that follows the class, if any
    int resultDots;
};

QString dots(int n)
{
    return QString(n, QLatin1Char('.'));
}

// The movements of one kind over the period.
QString movementsOfKind(StoredText kind)
{
    return QStringLiteral(" WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND TIPMOV = \"%1\"")
        .arg(kind);
}

QString revenueMovements()
{
    return movementsOfKind(MovementType::SundryReceipts);
}

QString administrativeMovements()
{
    return QStringLiteral(" WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND ((TIPMOV = \"%1\") "
                          "or (TIPMOV = \"%2\")) ")
        .arg(MovementType::SundryPayments)
        .arg(MovementType::LooseCheque);
}

QString financialMovements()
{
    return movementsOfKind(MovementType::BankCharges);
}

const std::array<ResultClass, 9> &expenseClasses()
{
    static const std::array<ResultClass, 9> classes{{
        {ExpenseClass::OperatingCost, "Custo Operacional (Direto)", 0, 69, nullptr, nullptr, 0},
        {ExpenseClass::Taxes, "Impostos", 17, 79, nullptr, "Resultado Operacional Liquido", 17},
        {ExpenseClass::Personnel, "Despesas com Pessoal", 6, 69, nullptr, nullptr, 0},
        {ExpenseClass::FixedCosts, "Custos Fixos (Indiretos)", 5, 68, nullptr, nullptr, 0},
        {ExpenseClass::Commercial, "Despesas Comerciais", 9, 68, nullptr, nullptr, 0},
        {ExpenseClass::Administrative, "Despesas Administrativa", 3, 68, administrativeMovements,
         nullptr, 0},
        {ExpenseClass::Financial, "Despesas Financeiras", 9, 68, financialMovements, "Lucro Bruto",
         47},
        {ExpenseClass::PartnerWithdrawals, "Retiradas de Sócios", 11, 68, nullptr, nullptr, 0},
        {ExpenseClass::Investments, "Investimentos e Aplicações", 2, 66, nullptr, "Lucro Líquido",
         44},
    }};
    return classes;
}

QString classSql(const QString &clagas)
{
    return QStringLiteral("SELECT * FROM CAP100") +
           QStringLiteral(" WHERE DATVEN >= :Param1 AND DATVEN <= :Param2 AND CLAGAS = \"%1\" "
                          "AND ((SITTIT = \"%2\") OR (SITTIT = \"%3\"))")
               .arg(clagas)
               .arg(Situation::Open)
               .arg(Situation::Paid);
}

// The three closing cells every row of the detail kind shares.
void appendEmptyCells(QStringList &out)
{
    out << QStringLiteral("   </td>") << QStringLiteral("   <td width=150 valign=top align=right >")
        << QStringLiteral("   &nbsp;<B>") << QStringLiteral("   </B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=100 valign=top align=right >")
        << QStringLiteral("   &nbsp;<B></B>") << QStringLiteral("   </td>")
        << QStringLiteral(" </tr>");
}

void appendHeadingRow(QStringList &out, const QStringList &labelLines)
{
    out << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>")
        << QStringLiteral("   <td  width=400 valign=top align=left >") << labelLines;
    appendEmptyCells(out);
}

void appendDetailRow(QStringList &out, const QString &text)
{
    appendHeadingRow(out, {QStringLiteral("   ") + QStringLiteral("&nbsp;").repeated(14), text});
}

// What the user answered: whether the titles and movements of each line are listed,
// and the period.
struct Parameters {
    bool detail;
    ReportPrompts::Period period;
};

std::optional<Parameters> askParameters(Dialogs &dialogs)
{
    const bool detail = ReportPrompts::askOption(
        dialogs, QStringLiteral("Deseja listar os Títulos que compõe os Gastos?"));
    const auto period = ReportPrompts::askPeriod(dialogs, QStringLiteral("01/01/1950"),
                                                 QStringLiteral("01/01/2900"), true);
    if (!period)
        return std::nullopt;
    return Parameters{detail, *period};
}

// The rows and the page together: each line's sum is read and its row written in
// turn, and with the detail listing each title or movement is written as it is read.
class Run
{
public:
    Run(MainDatasets &data, Dialogs &dialogs, bool detail, const ReportPrompts::Period &period)
        : m_data(data), m_dialogs(dialogs), m_detail(detail), m_period(period)
    {
    }

    using AmountColumn = std::function<int(const QueryDataset &, const QVector<int> &)>;
    using DetailLine =
        std::function<QString(const QueryDataset &, const QVector<int> &, const QString &)>;

    // Walks a statement's rows once, forward, straight from the engine. The columns
    // are looked up once; `amountColumn` gives the column of the current row's
    // amount and, when the detail is listed, `line` its detail line.
    Money sum(QueryDataset *q, const QString &sql, const QStringList &columns,
              const AmountColumn &amountColumn, const DetailLine &line)
    {
        ControlsDisabled quiet(*q);
        q->close();
        q->setSql(sql);
        q->setParamText(0, m_period.start);
        q->setParamText(1, m_period.end);
        q->open();
        QVector<int> c;
        for (const QString &name : columns)
            c << q->requireField(name);
        Money total;
        for (q->first(); !q->eof(); q->next()) {
            m_progress.step(++m_rows);
            const int column = amountColumn(*q, c);
            if (m_detail)
                appendDetailRow(m_out, line(*q, c, q->fieldText(column)));
            add(total, *q, column);
        }
        q->close();
        return total;
    }

    Money titles(QueryDataset *q, const QString &sql, const QString &settled,
                 const QString &settledColumn)
    {
        const QStringList columns{QStringLiteral("SITTIT"), settledColumn, QStringLiteral("VLRTIT"),
                                  QStringLiteral("NUMTIT"), QStringLiteral("DATVEN")};
        return sum(
            q, sql, columns,
            [&](const QueryDataset &d, const QVector<int> &c) {
                return d.fieldText(c[0]) == settled ? c[1] : c[2];
            },
            [](const QueryDataset &d, const QVector<int> &c, const QString &amountText) {
                return QStringLiteral(" Título: ") + escape(d.fieldText(c[3])) +
                       QStringLiteral(" Valor: ") + escape(amountText) +
                       QStringLiteral(" Dat.Vecto: ") + escape(d.fieldText(c[4]));
            });
    }

    Money movements(const QString &condition)
    {
        const QStringList columns{QStringLiteral("VLRMOV"), QStringLiteral("NUMCON"),
                                  QStringLiteral("DOCLAN"), QStringLiteral("DATMOV")};
        return sum(
            m_data.ADOQuery_TES310, QStringLiteral("SELECT * FROM TES310") + condition, columns,
            [](const QueryDataset &, const QVector<int> &c) { return c[0]; },
            [](const QueryDataset &d, const QVector<int> &c, const QString &amountText) {
                return QStringLiteral(" Conta: ") + escape(d.fieldText(c[1])) +
                       QStringLiteral(" Documento: ") + escape(d.fieldText(c[2])) +
                       QStringLiteral(" Dat.Mov: ") + escape(d.fieldText(c[3])) +
                       QStringLiteral(" Valor: ") + escape(amountText);
            });
    }

    // The percentage of the gross revenue; with no revenue there is none to show.
    std::optional<double> percent(Money value) const
    {
        if (m_gross.isZero())
            return std::nullopt;
        return value.toDouble() / m_gross.toDouble() * 100.0;
    }

    void revenue()
    {
        const QString sql = QStringLiteral("SELECT * FROM CRE200") +
                            QStringLiteral(" WHERE DATVEN >= :Param1 AND DATVEN <= :Param2 AND "
                                           "((SITTIT = \"%1\") OR (SITTIT = \"%2\"))")
                                .arg(Situation::Open)
                                .arg(Situation::Received);
        if (m_detail)
            appendHeadingRow(
                m_out, {QStringLiteral("   &nbsp;<B>") + revenueLabel + QStringLiteral("</B>")});
        if (m_detail) {
            m_gross +=
                titles(m_data.ADOQuery_CRE200, sql, Situation::Received, QStringLiteral("VLRREC"));
        } else {
            m_gross += m_revenueTitles;
            // The receivables' object is left as the walk of its titles leaves it.
            QueryDataset *receivables = m_data.ADOQuery_CRE200;
            receivables->close();
            receivables->setSql(sql);
            receivables->setParamText(0, m_period.start);
            receivables->setParamText(1, m_period.end);
        }
        m_gross += m_detail ? movements(revenueMovements()) : m_revenueMovements;
        m_result = m_gross;
        m_out << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>")
              << QStringLiteral("   <td  width=400 valign=top align=left >")
              << QStringLiteral("   &nbsp;<B>") + revenueLabel + dots(47) + QStringLiteral(" </B>")
              << QStringLiteral("   </td>")
              << QStringLiteral("   <td width=150 valign=top align=right >")
              << QStringLiteral("   &nbsp;<B>") << amount(m_gross) << QStringLiteral("   </B>")
              << QStringLiteral("   </td>")
              << QStringLiteral("   <td width=100 valign=top align=right >")
              << (m_gross.isZero() ? QStringLiteral("   &nbsp;<B>-</B>")
                                   : QStringLiteral("   &nbsp;<B>100%</B>"))
              << QStringLiteral("   </td>") << QStringLiteral(" </tr>");
    }

    void expenses()
    {
        for (const ResultClass &c : expenseClasses()) {
            const QString clagas = c.clagas;
            Money classSum;
            if (m_detail) {
                appendHeadingRow(m_out, {labelIndent, labelIndent + QString::fromUtf8(c.heading)});
                classSum = titles(m_data.ADOQuery_CAP100, classSql(clagas), Situation::Paid,
                                  QStringLiteral("VLRPAG"));
                if (c.movements)
                    classSum += movements(c.movements());
            } else {
                classSum = m_classSums[std::size_t(&c - expenseClasses().data())];
            }
            m_result -= classSum;
            if (classSum > Money()) {
                m_out << QStringLiteral("<!-- Linha Custo Operacional -->")
                      << QStringLiteral(" <tr>")
                      << QStringLiteral("   <td  width=400 valign=top align=left >") << labelIndent
                      << labelIndent + clagas + dots(c.totalDots)
                      << QStringLiteral("   ") + dots(c.lineDots) << QStringLiteral("   </td>")
                      << QStringLiteral("   <td width=150 valign=top align=right >")
                      << QStringLiteral("   &nbsp;<B><Font color=red>(") << amount(classSum)
                      << QStringLiteral("   )</Font></B>") << QStringLiteral("   </td>")
                      << QStringLiteral("   <td width=100 valign=top align=right >")
                      << QStringLiteral("   &nbsp;<B>");
                const auto p = percent(classSum);
                m_out << (p ? amount(*p) : QStringLiteral("-"))
                      << (p ? QStringLiteral("   %</B>") : QStringLiteral("   </B>"))
                      << QStringLiteral("   </td>") << QStringLiteral(" </tr>");
            }
            if (c.result)
                resultRow(QStringLiteral("   &nbsp;<B>") + QString::fromUtf8(c.result) +
                          dots(c.resultDots));
        }
    }

    void resultRow(const QString &label)
    {
        const bool negative = m_result < Money();
        const QString red = QStringLiteral("   <Font color=red>(");
        const QString redEnd = QStringLiteral("   )</Font>");
        m_out << QStringLiteral("<!-- Linha ROL -->") << QStringLiteral(" <tr>")
              << QStringLiteral("   <td  width=400 valign=top align=left >") << label
              << dots(50) + QStringLiteral("</B>") << QStringLiteral("   </td>")
              << QStringLiteral("   <td width=150 valign=top align=right >")
              << QStringLiteral("   &nbsp;<B>");
        if (negative)
            m_out << red << amount(-m_result) << redEnd;
        else
            m_out << amount(m_result);
        m_out << QStringLiteral("</B>") << QStringLiteral("   </td>")
              << QStringLiteral("   <td width=100 valign=top align=right >")
              << QStringLiteral("   &nbsp;<B>");
        const auto p = percent(m_result);
        if (!p)
            m_out << QStringLiteral("-") << QStringLiteral("   </B>");
        else if (negative)
            m_out << red << amount(-*p) << redEnd << QStringLiteral("   %</B>");
        else
            m_out << amount(*p) << QStringLiteral("   %</B>");
        m_out << QStringLiteral("   </td>") << QStringLiteral(" </tr>");
    }

    QStringList page()
    {
        m_out = ReportHtml::header(QStringLiteral("Demonstrativo de Resultado Financeiro"));
        m_out << ReportHtml::periodBlock(m_period.start, m_period.end)
              << QStringLiteral("<!-- Tabela do - CABEÇALHO -->")
              << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=900>")
              << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>")
              << QStringLiteral("   <td  width=400 valign=top align=left >")
              << QStringLiteral("   &nbsp;<B>Conta de Resultado</B>") << QStringLiteral("   </td>")
              << QStringLiteral("   <td width=150 valign=top align=center >")
              << QStringLiteral("   &nbsp;<B>Total") << QStringLiteral("   </B>")
              << QStringLiteral("   </td>")
              << QStringLiteral("   <td width=100 valign=top align=center >")
              << QStringLiteral("   &nbsp;<B>Perc. %</B>") << QStringLiteral("   </td>")
              << QStringLiteral(" </tr>");
        const bool anyReceivable = hasRows(QStringLiteral("CRE200"));
        const bool anyPayable = hasRows(QStringLiteral("CAP100"));
        if (!m_detail)
            sumInOnePass(anyReceivable, anyPayable);
        if (anyReceivable)
            revenue();
        if (anyPayable)
            expenses();
        m_out << ReportHtml::footer();
        // The movement object is the transfer's insert too: leave it ready for that.
        m_data.ADOQuery_TES310->setSql(MainDatasets::movementInsertSql());
        m_data.ADOQuery_TES310->setParamText(QStringLiteral("pEMICHE"), QString());
        return m_out;
    }

private:
    // Walks a statement of its own forward, straight from the engine, giving each row
    // to `row`; ?1 and ?2 are the period's first and last days. `table` is the table
    // read (" NOT INDEXED" follows it when the period takes in most of its days).
    void walk(const QString &table, const QString &dayColumn, const QString &sql,
              const std::function<void(const SqlStatement &)> &row)
    {
        const QString from = QStringLiteral("FROM ") + table;
        const QString notIndexed = m_data.database().dialect().notIndexed();
        const QString read = !notIndexed.isEmpty() && mostOfTheDays(table, dayColumn)
                                 ? QString(sql).replace(from, from + notIndexed)
                                 : sql;
        SqlStatement st(m_data.database(), read);
        st.bind(1, Values::isoFromDate(m_period.startDate));
        st.bind(2, Values::isoFromDate(m_period.endDate));
        while (st.step()) {
            m_progress.step(++m_rows);
            row(st);
        }
    }

    // Whether the period takes in more than a quarter of the days between the first
    // and the last of the table: its rows are then read faster in the table's order,
    // once, than each through the date index. Either way the same rows are read.
    bool mostOfTheDays(const QString &table, const QString &dayColumn) const
    {
        const auto rows = m_data.database().select(
            QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2").arg(dayColumn, table));
        const auto first = Values::dateFromIso(rows.value(0).value(0).toString());
        const auto last = Values::dateFromIso(rows.value(0).value(1).toString());
        if (!first || !last)
            return false;
        const QDate from = std::max(*first, m_period.startDate);
        const QDate to = std::min(*last, m_period.endDate);
        return from <= to && from.daysTo(to) * 4 > first->daysTo(*last);
    }

    // Adds the amount in a column of the current row to a sum; one that cannot be
    // read is told and adds nothing.
    void add(Money &sum, const QueryDataset &q, int column)
    {
        if (const auto value = q.money(column))
            sum += *value;
        else
            m_dialogs.showMessage(ReportPrompts::invalidNumberMessage());
    }

    void add(Money &sum, const SqlStatement &st, int column)
    {
        if (const auto value = statementMoney(st, column, ColumnKind::Amount))
            sum += *value;
        else
            m_dialogs.showMessage(ReportPrompts::invalidNumberMessage());
    }

    // Without the detail listing only the sums count, and they do not depend on the
    // order of the rows: the payables of every class are read in one walk and the
    // movements of every kind that counts in another, rather than one walk over the
    // whole period per class. Each row goes to the class that the per-class
    // condition would give it, by the same case- and accent-blind equality.
    //
    // On the file each row comes with its amounts. On a server the rows are summed
    // where they are, grouped by the texts that decide where they count: the rows
    // would cross the network only to be added up (half a million movements in ten
    // years). Each amount then comes as its sum in units and the number of rows
    // where it is empty, each of which is told as a row's would be.
    void sumInOnePass(bool revenue, bool expenses)
    {
        const auto &classes = expenseClasses();
        const Dialect &d = m_data.database().dialect();
        // The situations compare blind to case and accents, as everywhere.
        const auto situations = [&](const QString &settled) {
            const QString sittit = d.foldedOperand(QStringLiteral("SITTIT"));
            return QStringLiteral("((%1 = %2) OR (%1 = %3))")
                .arg(sittit, d.foldedValue(QStringLiteral("'%1'").arg(QString(Situation::Open))),
                     d.foldedValue(QStringLiteral("'%1'").arg(settled)));
        };
        if (revenue) {
            const QString settled = Situation::Received;
            walk(QStringLiteral("CRE200"), QStringLiteral("DATVEN"),
                 QStringLiteral("SELECT SITTIT, %1 FROM CRE200 WHERE DATVEN >= ?1 AND DATVEN <= "
                                "?2 AND %2%3")
                     .arg(amounts({QStringLiteral("VLRREC"), QStringLiteral("VLRTIT")}),
                          situations(settled), grouping(QStringLiteral("SITTIT"))),
                 [&](const SqlStatement &st) {
                     addAmount(m_revenueTitles, st, 1,
                               st.text(0, ColumnKind::Text) == settled ? 0 : 1);
                 });
        }
        if (expenses) {
            QVector<QString> names;
            for (const ResultClass &c : classes)
                names << c.clagas;
            const QString settled = Situation::Paid;
            walk(QStringLiteral("CAP100"), QStringLiteral("DATVEN"),
                 QStringLiteral("SELECT CLAGAS, SITTIT, %1 FROM CAP100 WHERE DATVEN >= ?1 AND "
                                "DATVEN <= ?2 AND %2%3")
                     .arg(amounts({QStringLiteral("VLRPAG"), QStringLiteral("VLRTIT")}),
                          situations(settled), grouping(QStringLiteral("CLAGAS, SITTIT"))),
                 [&](const SqlStatement &st) {
                     const int i = matchIndex(names, st.text(0, ColumnKind::Text));
                     if (i >= 0)
                         addAmount(m_classSums[std::size_t(i)], st, 2,
                                   st.text(1, ColumnKind::Text) == settled ? 0 : 1);
                 });
            // The payables' object is left as the last class's walk leaves it.
            QueryDataset *payables = m_data.ADOQuery_CAP100;
            payables->close();
            payables->setSql(classSql(names.last()));
            payables->setParamText(0, m_period.start);
            payables->setParamText(1, m_period.end);
        }
        if (!revenue && !expenses)
            return;
        // The kinds of movement that count, and where: -1 is the revenue.
        const QVector<QString> kinds{MovementType::SundryReceipts, MovementType::SundryPayments,
                                     MovementType::LooseCheque, MovementType::BankCharges};
        const int administrative = 5;
        const int financial = 6;
        const int target[] = {-1, administrative, administrative, financial};
        // Most movements of the period are of no kind that counts: those written
        // exactly as such a kind are left out by the engine (the kinds differ even
        // folded, so none of them is one that counts); the few different texts of
        // the rest are each matched once.
        QStringList others;
        for (const StoredText kind : MovementType::all)
            if (!kinds.contains(kind.text()))
                others << QStringLiteral("'%1'").arg(kind.text());
        QHash<QString, int> seen;
        walk(QStringLiteral("TES310"), QStringLiteral("DATMOV"),
             QStringLiteral("SELECT TIPMOV, %1 FROM TES310 WHERE DATMOV >= ?1 AND DATMOV <= ?2 "
                            "AND TIPMOV NOT IN (%2)%3")
                 .arg(amounts({QStringLiteral("VLRMOV")}), others.join(QStringLiteral(", ")),
                      grouping(QStringLiteral("TIPMOV"))),
             [&](const SqlStatement &st) {
                 const QString text = st.text(0, ColumnKind::Text);
                 auto found = seen.constFind(text);
                 if (found == seen.cend())
                     found = seen.insert(text, matchIndex(kinds, text));
                 const int k = *found;
                 if (k < 0)
                     return;
                 const int to = target[k];
                 if (to < 0 && revenue)
                     addAmount(m_revenueMovements, st, 1, 0);
                 else if (to >= 0 && expenses)
                     addAmount(m_classSums[std::size_t(to)], st, 1, 0);
             });
    }

    bool grouped() const { return !m_data.database().dialect().isSqlite(); }

    // The amount columns of a summing statement, as the rows or the groups bring them.
    QString amounts(const QStringList &columns) const
    {
        if (!grouped())
            return columns.join(QStringLiteral(", "));
        QStringList out;
        for (const QString &c : columns)
            out << groupedAmount(m_data.database().dialect(), c);
        return out.join(QStringLiteral(", "));
    }

    QString grouping(const QString &keys) const
    {
        return grouped() ? QStringLiteral(" GROUP BY ") + keys : QString();
    }

    // Adds the n-th amount of the current row or group, whose amounts follow `first`
    // columns of text.
    void addAmount(Money &sum, const SqlStatement &st, int first, int n)
    {
        if (!grouped()) {
            add(sum, st, first + n);
            return;
        }
        sum += groupedMoney(st, first + 2 * n,
                            [&] { m_dialogs.showMessage(ReportPrompts::invalidNumberMessage()); });
    }

    // The name that `text` equals, as the engine compares them in a condition.
    static int matchIndex(const QVector<QString> &names, const QString &text)
    {
        // Nearly every row holds a name as written; the names differ even folded.
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == text)
                return i;
        for (int i = 0; i < names.size(); ++i)
            if (TextFold::compare(names[i], text) == 0)
                return i;
        return -1;
    }

    bool hasRows(const QString &table)
    {
        const auto rows =
            m_data.database().select(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table));
        return !rows.isEmpty() && rows.first().value(0).toInt() != 0;
    }

    MainDatasets &m_data;
    Dialogs &m_dialogs;
    bool m_detail;
    const ReportPrompts::Period &m_period;
    QStringList m_out;
    Money m_gross;
    Money m_result;
    Money m_revenueTitles;
    Money m_revenueMovements;
    std::array<Money, 9> m_classSums{};
    // Cancelled, the run stops and no page is written.
    ProgressTask m_progress{QStringLiteral("Gerando relatório…"),
                            QStringLiteral("Demonstrativo de Resultado Financeiro")};
    qint64 m_rows = 0;
};

} // namespace

namespace FinancialResultReport {

QString fileName()
{
    return QStringLiteral("DRF.html");
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs)
{
    const auto p = askParameters(dialogs);
    if (!p)
        return std::nullopt;
    return Run(data, dialogs, p->detail, p->period).page();
}

void run(MainDatasets &data, Dialogs &dialogs)
{
    if (const auto lines = build(data, dialogs))
        ReportFile::publish(fileName(), *lines, dialogs);
}

} // namespace FinancialResultReport
