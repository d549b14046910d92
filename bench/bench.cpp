// vodiri_bench: how the program holds up on a business's ten (or fifty) years of data.
//
//   vodiri_bench [FOLDER] [--titles N] [--movements N] [--repeat K] [--regenerate]
//                [--reports [--only TEXT]] [--backups] [--start] [--bank]
//                [--server CONEXAO]
//
// Generates (or reuses, when present and complete) FOLDER/VODIri2.mdb with 200 000
// titles, 1 000 000 movements, 2 000 parties and 20 accounts across 2016-2025
// (fifty years' worth: --titles 1000000 --movements 5000000), then times what a user
// waits for: the start (connection plus every dataset opened), with and without a
// copy of the file running beside it, the copy itself and the posts made while it
// runs, a locate by title number, a title search by party name and reading its
// rows, the reports, each against the same work done by the stock engine on a plain
// connection, and a bank statement of 5 000 lines matched and imported. --reports,
// --backups, --start and --bank time only those.

#include "app/DataFileCopy.h"
#include "bank/OfxFile.h"
#include "bank/Reconciliation.h"
#include "bank/ReconciliationModel.h"
#include "db/AccountBalance.h"
#include "db/Backups.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/QueryDataset.h"
#include "db/Schema.h"
#include "db/ServerCopy.h"
#include "db/SqlStatement.h"
#include "db/SqlTranslator.h"
#include "db/TableDataset.h"
#include "db/TotalsSeal.h"
#include "db/Values.h"
#include "db/postgres/PgEngine.h"
#include "db/postgres/ServerLayout.h"
#include "db/sqlite/SqliteEngine.h"
#include "prompts/Dialogs.h"
#include "reports/AccountStatement.h"
#include "reports/AgingReport.h"
#include "reports/CashFlowReport.h"
#include "reports/CashProjection.h"
#include "reports/FinancialResultReport.h"
#include "reports/PartiesReport.h"
#include "reports/TitlesReport.h"
#include "widgets/DatasetModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQueue>
#include <QStringList>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>

#include <libpq-fe.h>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Row counts of the generated file. Only titles and movements can be changed from the command
// line, so parties and accounts stay at 2 000 and 20 at any size. isComplete compares all four
// against the file before it is reused.
struct Sizes {
    int titles = 200000;
    int movements = 1000000;
    int parties = 2000;
    int accounts = 20;
};

// ---------------------------------------------------------------------------------
// Measuring

double medianOf(std::vector<double> v)
{
    // Works on its own copy of the runs, so sorting leaves the caller's vector alone. An odd count
    // gives the middle value and an even count the mean of the two middle ones: {3, 1, 2} gives 2,
    // {4, 1, 3, 2} gives 2.5. An empty vector gives 0 rather than indexing past the end.
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0);
}

// Milliseconds taken by `work`, median of `repeat` runs.
double timeMedian(int repeat, const std::function<void()> &work)
{
    // Each run is timed on its own, so one slow run moves the median little. Nanoseconds become
    // fractional milliseconds: 1 234 567 ns is 1.234567 ms.
    std::vector<double> runs;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return medianOf(runs);
}

// The processor time the calling thread spends on `work`, median of `repeat` runs:
// on a shared machine it is what the work costs, whatever else runs beside it.
double cpuMedian(int repeat, const std::function<void()> &work)
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread. Work the measured code hands to
    // another thread does not appear in this figure, and neither does time spent waiting on the
    // disk.
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    std::vector<double> runs;
    for (int i = 0; i < repeat; ++i) {
        const double start = now();
        work();
        runs.push_back(now() - start);
    }
    return medianOf(runs);
}

// Wall and processor time of the same runs, each the median of `repeat`.
struct Times {
    double wall = 0;
    double cpu = 0;
};

// The wall clock starts before the processor clock and stops after it, so both cover the same
// call. The two medians are taken separately, so the wall and processor figures that are returned
// may come from different runs.
Times timeAndCpuMedian(int repeat, const std::function<void()> &work)
{
    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        const double start = cpuNow();
        work();
        cpu.push_back(cpuNow() - start);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return {medianOf(wall), medianOf(cpu)};
}

// VmRSS and VmHWM of this process, in kB.
std::pair<long, long> memoryKb()
{
    // A line reads like "VmRSS:     12345 kB". Dropping the six-character tag, trimming and taking
    // the first space-separated field gives 12345. Either value stays -1 when the file cannot be
    // opened or lacks that line, for example where /proc does not exist.
    QFile f(QStringLiteral("/proc/self/status"));
    long rss = -1;
    long hwm = -1;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return {rss, hwm};
}

// A plain connection with the stock engine: no functions, no collation of ours.
class RawConnection
{
public:
    // Opened read-only, so nothing the comparison statements do can change the file. No functions
    // or collations are registered on this handle, so its statements must spell out NOCASE
    // themselves where the program's connection compares without case. Failure to open throws
    // DbError, which main catches.
    explicit RawConnection(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("sqlite3_open_v2 failed"));
    }
    // The handle is closed however the object goes out of scope, including when run throws during
    // a measurement.
    ~RawConnection() { sqlite3_close(m_h); }
    // Steps through every row, reading as text the first `columns` of the columns
    // read by the program's grid (NUMTIT, VLRTIT, NOMEMP), or every column when
    // `columns` is -1; returns the rows.
    long run(const char *sql, int columns = 0)
    {
        // Result column indexes read for `columns` 1 to 3. A caller asking for 3 makes each row
        // read columns 0, 3 and 23 as text, which forces the engine to convert those values the
        // way a grid would.
        static const int read[] = {0, 3, 23};
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql, -1, &st, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_h)));
        long rows = 0;
        // Taken once per statement, before stepping, and used only when every column is wanted
        // (`columns` is -1).
        const int all = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (columns < 0)
                for (int c = 0; c < all; ++c)
                    sqlite3_column_text(st, c);
            // The `c < 3` bound keeps the loop inside `read`, so any `columns` above 3 reads the
            // same three columns as 3. With 0, rows are only stepped and counted.
            for (int c = 0; c < columns && c < 3; ++c)
                sqlite3_column_text(st, read[c]);
            ++rows;
        }
        // Finalized only on the normal path. An error while preparing throws before a statement
        // exists, so there is nothing to release.
        sqlite3_finalize(st);
        return rows;
    }
    // Joins the detail column (index 3) of each EXPLAIN QUERY PLAN row with " | ", giving one line
    // per statement for the printout. A statement that does not prepare returns the engine's error
    // text instead of a plan.
    QString plan(const char *sql)
    {
        QString out;
        sqlite3_stmt *st = nullptr;
        const QByteArray q = QByteArray("EXPLAIN QUERY PLAN ") + sql;
        if (sqlite3_prepare_v2(m_h, q.constData(), -1, &st, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(m_h));
        while (sqlite3_step(st) == SQLITE_ROW)
            out += QLatin1String(" | ") +
                   QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3 *m_h = nullptr;
};

// ---------------------------------------------------------------------------------
// Generating the file

const char *const firstNames[] = {
    "João",   "José",     "Antônio",  "Francisco", "Carlos",    "Paulo",   "Pedro",    "Lucas",
    "Luís",   "Marcos",   "Maria",    "Ana",       "Francisca", "Antônia", "Adriana",  "Juliana",
    "Márcia", "Fernanda", "Patrícia", "Aline",     "Sérgio",    "Fábio",   "Vinícius", "Conceição",
    "Álvaro", "Érica",    "Inês",     "Raimundo",  "Sebastião", "Luíza"};
const char *const surnames[] = {
    "Silva",    "Santos",    "Oliveira",  "Souza",     "Rodrigues", "Ferreira", "Alves",
    "Pereira",  "Lima",      "Gomes",     "Costa",     "Ribeiro",   "Martins",  "Carvalho",
    "Araújo",   "Gonçalves", "Magalhães", "Conceição", "Brandão",   "Simões",   "Lopes",
    "Mendonça", "Assunção",  "Falcão",    "Guimarães", "Peixoto",   "Tavares",  "Antunes"};
// Business words used for company names, both by the Generator and by fillNames.
const char *const trades[] = {"Comércio de Alimentos",
                              "Materiais de Construção",
                              "Transportes",
                              "Papelaria",
                              "Auto Peças",
                              "Distribuidora",
                              "Padaria",
                              "Farmácia",
                              "Informática",
                              "Confecções",
                              "Serviços Contábeis",
                              "Açougue"};
const char *const streets[] = {"Rua das Flores",   "Avenida Brasil", "Rua São João",
                               "Avenida Paulista", "Rua Tiradentes", "Travessa da Conceição"};
const char *const districts[] = {"Centro", "Jardim América", "Vila Nova", "São Cristóvão",
                                 "Boa Vista"};
const char *const cities[] = {"São Paulo",    "Belo Horizonte", "Curitiba",      "Goiânia",
                              "Porto Alegre", "Salvador",       "Florianópolis", "Maceió"};

// Fills a freshly created file through the program's own Database and Schema, so its columns and
// values are those the program writes. run's order matters: accounts and parties fill m_accounts
// and m_parties, which titles and movements then pick from, so those two must run afterwards.
class Generator
{
public:
    // A fixed seed makes every run of one build produce the same rows, so figures from separate
    // runs compare the same data.
    Generator(Database &db, const Sizes &sizes) : m_db(db), m_sizes(sizes), m_rng(20160101) {}

    void run()
    {
        // Durability is dropped while generating: no syncs, about 200 MB of page cache (a negative
        // cache_size counts KiB) and temporary structures in memory. This is harmless because an
        // interrupted build is left under the .part name and discarded.
        m_db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        m_db.exec(QStringLiteral("PRAGMA cache_size = -200000"));
        m_db.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // All inserts go into one transaction, committed at the end of run. Otherwise each of over
        // a million rows would be its own commit.
        m_db.exec(QStringLiteral("BEGIN"));
        company();
        accounts();
        parties();
        // Receivables take half the titles, rounded down, and payables the rest. For 200 001
        // titles that is 100 000 and 100 001, so the sum always equals sizes.titles, which
        // isComplete checks.
        titles(QStringLiteral("CRE200"), m_sizes.titles / 2, false);
        titles(QStringLiteral("CAP100"), m_sizes.titles - m_sizes.titles / 2, true);
        movements();
        // No ANALYZE: the program never runs it, so a user's file has no statistics
        // and the planner must do without them here too.
        m_db.exec(QStringLiteral("COMMIT"));
    }

private:
    // Uniform over 0 to n-1 inclusive; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    double chance() { return std::uniform_real_distribution<double>(0, 1)(m_rng); }
    // Rounds to whole cents: 123.456 becomes 12345.6, which rounds to 12346, giving 123.46.
    double amount(double lo, double hi)
    {
        return std::round(std::uniform_real_distribution<double>(lo, hi)(m_rng) * 100) / 100;
    }
    // Template deduction takes the array's element count N from the argument, so each word list is
    // picked from over its own full length.
    template <size_t N> QString any(const char *const (&list)[N])
    {
        return QString::fromUtf8(list[pick(int(N))]);
    }
    QString any(const QStringList &list) { return list[pick(int(list.size()))]; }

    // Days from 2016-01-01 to 2025-12-31, spread in order over `count` rows.
    QDate dateFor(int index, int count)
    {
        // daysTo gives 3652 from 2016-01-01 to 2025-12-31. Row 50 000 of 100 000 falls 1826 days
        // in, on 2020-12-31. Dates rise with the index, so rows are inserted in date order. The
        // product is taken in qint64 because 5 000 000 × 3652 is beyond int's range. std::max
        // keeps a zero count from dividing by zero.
        static const QDate start(2016, 1, 1);
        static const qint64 days = start.daysTo(QDate(2025, 12, 31));
        return start.addDays(qint64(index) * days / std::max(1, count));
    }
    static QString iso(const QDate &d) { return Values::isoFromDate(d); }

    // Reuses one prepared statement for every row: bind, step, then reset so it can be bound
    // again. The vector's order must match insertSql's column order.
    void insert(SqlStatement &st, const QVector<QVariant> &values)
    {
        st.bindAll(values);
        st.step();
        st.reset();
    }

    // Lists every column of the schema table in schema order, with one "?" each. A table with
    // columns A, B and C gives "INSERT INTO T (A,B,C) VALUES (?,?,?)", so every row passed to
    // insert must give all columns in that order, using null QVariants for blanks.
    static QString insertSql(const QString &table)
    {
        const TableInfo *t = Schema::table(table);
        QStringList names;
        QStringList marks;
        for (const ColumnInfo &c : t->columns) {
            names << c.name;
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }

    // The single company row. Its fifteen values follow EMP001's column order, the last two left
    // null.
    void company()
    {
        SqlStatement st(m_db, insertSql(QStringLiteral("EMP001")));
        insert(st, {"12345678000190", "Comércio Exemplo Ltda", "Jurídica", "Rua das Flores", "100",
                    "01310-100", "Centro", "São Paulo", "SP", "contato@exemplo.com.br",
                    "(11) 3333-4444", 2.0, 2.0, QVariant(), QVariant()});
    }

    // Accounts are numbered "001", "002", and so on up to the count. The same strings fill
    // m_accounts, and the later statements and locates use "001" and "007".
    void accounts()
    {
        SqlStatement st(m_db, insertSql(QStringLiteral("TES300")));
        const char *const banks[] = {"Caixa",     "Banco do Brasil",         "Itaú",  "Bradesco",
                                     "Santander", "Caixa Econômica Federal", "Sicoob"};
        // Each account gets a random opening balance and a start date in the first twenty days of
        // 2016. Only every third account (i = 0, 3, 6, ...) gets the optional last column; the
        // others leave it null.
        for (int i = 0; i < m_sizes.accounts; ++i) {
            const QString number = QString::asprintf("%03d", i + 1);
            m_accounts << number;
            insert(st,
                   {number, QStringLiteral("%1 - Ag. %2").arg(any(banks)).arg(1000 + pick(9000)),
                    iso(QDate(2016, 1, 1).addDays(pick(20))), amount(0, 50000),
                    i % 3 ? QVariant() : QVariant(QStringLiteral("Conta movimento"))});
        }
    }

    // Party keys are unique by construction. A company's key is fourteen digits, for example i = 5
    // gives "10000005" + "0001" + "05". A person's key is eleven digits, 30000000000 + i.
    // Different lengths keep the two kinds from colliding, and m_parties records each key for the
    // titles to refer to.
    void parties()
    {
        SqlStatement st(m_db, insertSql(QStringLiteral("PES085")));
        for (int i = 0; i < m_sizes.parties; ++i) {
            // About six in ten parties are companies. The flag picks the key format, the name's
            // shape and the first column's text.
            const bool company = chance() < 0.6;
            const QString cnpcpf = company ? QString::asprintf("%08d0001%02d", 10000000 + i, i % 97)
                                           : QString::asprintf("%011lld", 30000000000LL + i);
            m_parties << cnpcpf;
            // A person's name has one or two surnames. A company's name replaces it entirely with
            // a trade, a surname and a legal suffix. Three in ten names are then upper-cased, so
            // searches without case meet both forms.
            QString name = any(firstNames) + QLatin1Char(' ') + any(surnames);
            if (chance() < 0.5)
                name += QLatin1Char(' ') + any(surnames);
            if (company)
                name = any(trades) + QLatin1Char(' ') + any(surnames) +
                       (chance() < 0.5 ? QStringLiteral(" Ltda") : QStringLiteral(" ME"));
            if (chance() < 0.3)
                name = name.toUpper();
            const QString city = any(cities);
            insert(st,
                   {company ? "Jurídica" : "Física", cnpcpf, name,
                    QString::asprintf("%05d-%03d", pick(99999), pick(999)), any(streets),
                    QString::number(1 + pick(3000)), any(districts), city, any(Schema::states()),
                    QStringLiteral("contato%1@exemplo.com.br").arg(i),
                    QString::asprintf("(%02d) 9%04d-%04d", 11 + pick(80), pick(9999), pick(9999)),
                    2.0, 2.0, any(firstNames), QStringLiteral("(11) 3333-0000"), QVariant(),
                    QVariant(), QVariant(), QVariant()});
        }
    }

    // Titles come in invoices of one to three parcels, all from one party and one issue date and
    // splitting one total. `today` is fixed, so which titles are overdue does not depend on the
    // day the bench runs.
    void titles(const QString &table, int count, bool payable)
    {
        SqlStatement st(m_db, insertSql(table));
        const QStringList situations =
            payable ? Schema::payableSituations() : Schema::receivableSituations();
        const QString settled = payable ? QStringLiteral("Pago") : QStringLiteral("Recebido");
        const QDate today(2025, 10, 1);
        int invoice = 1;
        // `i` advances only in the inner loop, one step per parcel written. The outer loop starts
        // a new invoice until `count` rows exist.
        for (int i = 0; i < count;) {
            const int parcels = 1 + pick(3);
            const QDate issued = dateFor(i, count);
            const QString party = m_parties[pick(int(m_parties.size()))];
            const double total = amount(50, 20000);
            // The `i < count` test can cut the last invoice short, so exactly `count` rows are
            // written. That last invoice's parcels then sum to less than its total.
            for (int p = 1; p <= parcels && i < count; ++p, ++i) {
                // Each parcel is the total divided evenly, rounded to cents: 100.00 in three
                // parcels gives 33.33 each, so parcels need not add back to the total.
                const double value = std::round(total / parcels * 100) / 100;
                const QDate due = issued.addDays(30 * p);
                QString situation = QStringLiteral("Aberto");
                // Titles due from 2025-10-01 on stay open. Earlier ones are settled 93 % of the
                // time; otherwise they take any situation from the schema's list, which may itself
                // be the settled one.
                if (due < today)
                    situation = chance() < 0.93 ? settled : any(situations);
                const bool paid = situation == settled;
                // Payment falls between three days early and six days late, since pick(10) - 3
                // ranges over -3 to 6. It is used only when the title counts as paid.
                const QDate paidOn = due.addDays(pick(10) - 3);
                // Interest is charged only on late payments, at 0.07 % a day. For example, 1000.00
                // paid four days late gives 1000 × 0.0007 × 4 = 2.80. The next values are computed
                // the same way: value × 2 / 100 / 30 (33.33 for 50 000.00), and, when paid late,
                // round(value × 2) / 100, which is 20.00 for 1000.00.
                const double interest =
                    paid && paidOn > due
                        ? std::round(value * 0.0007 * due.daysTo(paidOn) * 100) / 100
                        : 0.0;
                // Values in CRE200's column order. The title number is the invoice number and the
                // parcel, for example "000042/2". The due date fills two columns, and about one
                // row in five gets the parcel note.
                QVector<QVariant> row{
                    QString::asprintf("%06d/%d", invoice, p),
                    party,
                    iso(issued),
                    value,
                    iso(due),
                    iso(due),
                    value * 2.0 / 100 / 30,
                    interest,
                    paid && paidOn > due ? std::round(value * 2) / 100 : 0.0,
                    0.0,
                    chance() < 0.2
                        ? QVariant(QStringLiteral("Parcela %1 de %2").arg(p).arg(parcels))
                        : QVariant(),
                    chance() < 0.95 ? QStringLiteral("Real") : QStringLiteral("Previsão"),
                    situation};
                // Only payables have the expense-class column, and it sits before the settlement
                // columns. Receivable and payable rows therefore differ by exactly this one value.
                if (payable)
                    row << any(Schema::expenseClasses());
                // The settlement columns are filled only when paid. The amount settled is the
                // value plus interest, and the account is one of the generated ones, so joins on
                // account and document number find matches. The last two values repeat the invoice
                // number and parcel.
                row << (paid ? QVariant(iso(paidOn)) : QVariant())
                    << (paid ? QVariant(value + interest) : QVariant())
                    << (paid ? QVariant(any(m_accounts)) : QVariant())
                    << (paid ? QVariant(QString::asprintf("DOC%07d", pick(9999999))) : QVariant())
                    << iso(issued) << QVariant() << invoice << p;
                insert(st, row);
            }
            ++invoice;
        }
    }

    // Movements are spread evenly over the ten years in date order, each in a random account.
    // Document numbers run DOC0000001 upward, one per movement, so they are unique.
    void movements()
    {
        SqlStatement st(m_db, insertSql(QStringLiteral("TES310")));
        const QStringList types = Schema::movementTypes();
        for (int i = 0; i < m_sizes.movements; ++i) {
            const QString type = any(types);
            // Receipts are always credits. Transfers are credits half the time; every other type
            // is a debit.
            const bool credit = type.startsWith(QLatin1String("Recebimento")) ||
                                (type.startsWith(QLatin1String("Transfer")) && chance() < 0.5);
            insert(st,
                   {any(m_accounts), iso(dateFor(i, m_sizes.movements)),
                    QString::asprintf("DOC%07d", i + 1), type,
                    credit ? QStringLiteral("Crédito") : QStringLiteral("Débito"), amount(1, 15000),
                    QStringLiteral("%1 NF %2 - %3")
                        .arg(credit ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento"))
                        .arg(pick(99999))
                        .arg(any(surnames)),
                    chance() < 0.8 ? QStringLiteral("Sim") : QStringLiteral("Não"), QString()});
        }
    }

    Database &m_db;
    Sizes m_sizes;
    std::mt19937 m_rng;
    QStringList m_accounts;
    QStringList m_parties;
};

// True only when the file exists, opens, and holds exactly the requested counts. Any DbError on
// the way, such as a missing table in a partial file, means regenerating instead of failing the
// run.
bool isComplete(const QString &path, const Sizes &sizes)
{
    if (!QFileInfo::exists(path))
        return false;
    try {
        Database db;
        db.open(path);
        auto count = [&db](const char *table) {
            return db.select(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                .value(0)
                .value(0)
                .toLongLong();
        };
        return count("CRE200") + count("CAP100") == sizes.titles &&
               count("TES310") == sizes.movements && count("PES085") == sizes.parties &&
               count("TES300") == sizes.accounts;
    } catch (const DbError &) {
        return false;
    }
}

// Builds the file with `sizes` and prints the time taken and the resulting size in MB.
void generate(const QString &path, const Sizes &sizes)
{
    // Built under another name and renamed when done, so that an interrupted run
    // never leaves a file that looks complete.
    const QString part = path + QStringLiteral(".part");
    // Clears an earlier interrupted build and its rollback journal. A journal left beside the new
    // file would otherwise be taken as belonging to it when it opens.
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
    QElapsedTimer t;
    t.start();
    {
        Database db;
        db.create(part);
        Generator(db, sizes).run();
    }
    // QFile::rename does not overwrite an existing file, so the old file is removed first. If the
    // rename still fails, the run stops with a DbError.
    QFile::remove(path);
    if (!QFile::rename(part, path))
        throw DbError(QStringLiteral("não foi possível renomear %1").arg(part));
    std::printf("generated %s in %.1f s (%.0f MB)\n", qPrintable(path), t.elapsed() / 1000.0,
                QFileInfo(path).size() / 1048576.0);
}

// 200 000 party names ("Maria Conceição Araújo", "Padaria Silva Ltda", ...) in a
// temporary table of the connection, which leaves the file untouched.
void fillNames(sqlite3 *h, int count)
{
    // The fixed seed gives both connections that call this the same names in the same order, so
    // the two LIKE timings count over identical text.
    std::mt19937 random(42);
    const auto any = [&](const auto &list) {
        // `list` binds by reference to the whole array, so sizeof divided by one element's size is
        // its element count.
        return QByteArray(list[random() % (sizeof list / sizeof list[0])]);
    };
    // The temporary table belongs to this connection alone and disappears with it. BEGIN in the
    // same exec wraps all the inserts in one transaction, committed below.
    sqlite3_exec(h, "CREATE TEMP TABLE bench_names (name TEXT); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO temp.bench_names VALUES (?)", -1, &st, nullptr);
    for (int i = 0; i < count; ++i) {
        // One name in four is company-shaped. The rest are a first name and two surnames.
        QByteArray name = random() % 4 == 0
                              ? any(trades) + ' ' + any(surnames) + " Ltda"
                              : any(firstNames) + ' ' + any(surnames) + ' ' + any(surnames);
        // SQLITE_TRANSIENT makes the engine copy the bytes, because `name` is destroyed at the end
        // of each iteration.
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// Returns the first column of the first row as an integer, or -1 when the statement does not
// prepare or yields no row.
long countRows(sqlite3 *h, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// ---------------------------------------------------------------------------------
// The start, measured in a fresh process each time so that memory is the program's.
// `copy` is "" (no copy), "beside" (the program's copy running on its own thread
// from the first instant, where the program itself waits until its window has been
// up three seconds) or "before" (the engine's online backup of the whole file, uncompressed, before
// the open: what the program did at each start before its copies were compressed).

// The engine's online backup of `path` into `target` in one step, as stock sqlite3's
// ".backup" does.
void stockBackup(const QString &path, const QString &target)
{
    // The target is removed first so the backup does not write over an older copy's pages.
    QFile::remove(target);
    sqlite3 *source = nullptr;
    sqlite3 *dest = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(QFile::encodeName(target).constData(), &dest);
    // A step of -1 copies every page in one call, holding the source for the whole copy.
    if (sqlite3_backup *b = sqlite3_backup_init(dest, "main", source, "main")) {
        sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
    }
    sqlite3_close(dest);
    sqlite3_close(source);
}

// What the program leaves at its close: the file sealed, its daily totals trusted by
// the next start. Opened first, as by the program, the totals are checked and mended
// when another program wrote the file.
void sealAsAtClose(const QString &path)
{
    // Opening through the program's Database runs whatever checks its open makes, and sealing then
    // records the file as the program would leave it.
    Database db;
    db.open(path);
    TotalsSeal::seal(db);
}

// A write by another program: the file's header moves on past its seal, and the next
// start checks the daily totals against the rows first.
void writeAsAnotherProgram(const QString &path)
{
    // Goes through the engine directly, not the program. The table is created and dropped at once,
    // so no rows change, yet the file has been written outside the program.
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK)
        sqlite3_exec(h, "CREATE TABLE BENCH_OUTRO (X); DROP TABLE BENCH_OUTRO", nullptr, nullptr,
                     nullptr);
    sqlite3_close(h);
}

// Runs in a child process started by main with --measure-open. This keeps memory figures and
// caches from earlier measurements out of the count. It prints four space-separated fields and
// exits with 0, which main's measureStart checks.
int measureOpen(const QString &path, const QString &copy)
{
    const auto [rssBefore, hwmBefore] = memoryKb();
    const QString folder = Backups::folderOf(path);
    // Removes earlier copies so the "beside" copy does real work and the folder does not grow
    // between runs.
    QDir(folder).removeRecursively();
    DataFileCopy beside;
    QElapsedTimer t;
    t.start();
    // Starts the copy before the open, so the timed open competes with it from the first instant.
    if (copy == QLatin1String("beside"))
        beside.start(path, QDateTime::currentDateTime(), 0, {});
    // The uncompressed backup is made inside the timed span, so this variant's figure includes the
    // backup itself.
    if (copy == QLatin1String("before")) {
        QDir().mkpath(folder);
        stockBackup(path, QDir(folder).absoluteFilePath(QStringLiteral("antes.mdb")));
    }
    Database db;
    db.open(path);
    MainDatasets sets(db);
    // Taken once the datasets exist, before their first records are read. The reads below count in
    // the memory figures but not in this time.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // What the first page shows: the first record of every table.
    for (Dataset *d : sets.all())
        if (d->isActive())
            d->fieldText(0);
    // Memory is sampled after the first records are read, before waiting for any copy to finish.
    const auto [rss, hwm] = memoryKb();
    // Returns only once a running copy has ended, so the folder can be removed and the process can
    // exit without cutting the copy short.
    beside.wait([](qint64, qint64) { return false; });
    QDir(folder).removeRecursively();
    // Fields are milliseconds, resident kB before the open, resident kB after, and peak kB.
    // measureStart rejects any other field count.
    std::printf("%.3f %ld %ld %ld\n", ms, rssBefore, rss, hwm);
    return 0;
}

// One printed row with fixed-width columns: figure, our value, limit, comparison value and ratio.
// Empty QStrings leave a column blank.
void row(const char *figure, const QString &value, const QString &limit = QString(),
         const QString &stock = QString(), const QString &ratio = QString())
{
    std::printf("%-46s %10s %9s %14s %8s\n", figure, qPrintable(value), qPrintable(limit),
                qPrintable(stock), qPrintable(ratio));
}

// Small values keep two decimals and larger ones none: 3.14159 prints "3.14 ms" and 123.4 prints
// "123 ms".
QString ms(double v)
{
    return v < 10 ? QString::asprintf("%.2f ms", v) : QString::asprintf("%.0f ms", v);
}

// Our time over the comparison's, for example 30 ms against 20 ms gives "1.5x". A zero comparison
// prints "-" rather than dividing by zero.
QString ratio(double ours, double stock)
{
    return stock > 0 ? QString::asprintf("%.1fx", ours / stock) : QStringLiteral("-");
}

// ---------------------------------------------------------------------------------
// The copies of the file: what one costs beside the stock engine's backup, what it
// takes on disk, and how long a post waits while one runs.

// Bytes of the files in `folder`.
qint64 folderBytes(const QString &folder)
{
    // Counts only regular files directly in the folder, not those in subfolders.
    qint64 total = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

QString megabytes(qint64 bytes)
{
    return QString::asprintf("%.0f MB", double(bytes) / 1e6);
}

// Measures a compressed copy against the engine's plain backup, the copy's size, a start where the
// file is unchanged, what the folder holds afterwards, and how long single inserts wait while a
// copy runs on another thread. The folder is emptied at both ends, so earlier copies do not affect
// the figures.
void benchBackups(const QString &path, int repeat)
{
    const QString folder = Backups::folderOf(path);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const qint64 fileBytes = QFileInfo(path).size();
    const QString stockCopy = QDir(folder).absoluteFilePath(QStringLiteral("stock.mdb"));
    // The stock backup is timed only once and then deleted, so it takes no part in the folder's
    // size.
    const double stockMs = timeMedian(1, [&] { stockBackup(path, stockCopy); });
    QFile::remove(stockCopy);

    // Every copy in this function is given a moment after this one. Each later call uses a later
    // time than the copy before it.
    QDateTime when(QDate(2030, 1, 1), QTime(8, 0, 0));
    Backups::Result made;
    const double copyMs = timeMedian(1, [&] { made = Backups::copy(path, when); });
    const qint64 copyBytes = QFileInfo(made.path).size();
    std::printf("\n");
    row("(k) copy of the file, compressed", ms(copyMs), QString(), ms(stockMs),
        ratio(copyMs, stockMs));
    row(qPrintable(QStringLiteral("(k) its size (file %1)").arg(megabytes(fileBytes))),
        megabytes(copyBytes), QString(), megabytes(fileBytes),
        QString::asprintf("1/%.1f", double(fileBytes) / double(std::max<qint64>(1, copyBytes))));
    // The file is not written between these copies, and each is a minute later. The row below
    // prints whether the last one still reported Unchanged.
    const double unchangedMs = timeMedian(repeat, [&] {
        when = when.addSecs(60);
        made = Backups::copy(path, when);
    });
    row(made.outcome == Backups::Outcome::Unchanged ? "(k) next start, file unchanged: no copy"
                                                    : "(k) next start, file unchanged: COPIED",
        ms(unchangedMs));
    // The limit column is the file size times Backups::boundFactor.
    row("(k) backup/ after two starts", megabytes(folderBytes(folder)),
        megabytes(Backups::boundFactor * fileBytes));

    // Posts while a copy runs on a thread of its own, a changed file being copied.
    Database db;
    db.open(path);
    // Each post is one INSERT, timed alone. The DOCLAN "BENCH-n" marks the row for the DELETE
    // below.
    auto post = [&db](int n) {
        QElapsedTimer t;
        t.start();
        db.exec(QStringLiteral("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN, TIPMOV, CREDEB, "
                               "VLRMOV, HISMOV, CONMOV, EMICHE) VALUES ('001', '2025-12-31', "
                               "'BENCH-%1', 'Recebimento Diversos', 'Crédito', 10.5, 'bench', "
                               "'Não', '')")
                    .arg(n));
        return double(t.nsecsElapsed()) / 1e6;
    };
    // Twenty posts with no copy running give the baseline, and they also leave the file changed,
    // so the copy below has something new to copy.
    std::vector<double> alone;
    for (int i = 0; i < 20; ++i)
        alone.push_back(post(i));
    // Written by the copier thread and read by this one, hence atomic. It stops the posting loop
    // as soon as the copy ends.
    std::atomic<bool> running{true};
    Backups::Result during;
    QElapsedTimer copyClock;
    copyClock.start();
    double copyWithPostsMs = 0;
    // `during` and copyWithPostsMs are written on this thread. They are read only after join,
    // which makes those writes visible here.
    std::thread copier([&] {
        try {
            during = Backups::copy(path, when.addSecs(60));
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
        copyWithPostsMs = double(copyClock.nsecsElapsed()) / 1e6;
        running = false;
    });
    std::vector<double> beside;
    // Gives the copy a moment to start before posting begins.
    QThread::msleep(100);
    // Up to 40 posts about 47 ms apart, stopping early when the copy finishes. A quick copy can
    // therefore leave few posts, or none.
    for (int i = 0; i < 40 && running; ++i) {
        beside.push_back(post(100 + i));
        QThread::msleep(47);
    }
    // join must come before the copy's result and time are read.
    copier.join();
    // Removes both the baseline posts and those made during the copy, so the file keeps its
    // generated counts and isComplete still accepts it next run.
    db.exec(QStringLiteral("DELETE FROM TES310 WHERE DOCLAN LIKE 'BENCH-%'"));
    // An empty vector counts as 0 ms, which can happen when the copy finished before the first
    // post.
    const auto slowest = [](const std::vector<double> &v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    // Compares the slowest post during the copy with the slowest without it, against a 200 ms
    // limit.
    row(qPrintable(
            QStringLiteral("(k) post while the copy runs, slowest of %1").arg(beside.size())),
        ms(slowest(beside)), "200 ms", ms(slowest(alone)), ratio(slowest(beside), slowest(alone)));
    row("    median post, copy running / not", ms(medianOf(beside)), QString(), ms(medianOf(alone)),
        ratio(medianOf(beside), medianOf(alone)));
    row(qPrintable(
            QStringLiteral("    the copy, started again %1 times, took").arg(during.restarts)),
        ms(copyWithPostsMs));
    QDir(folder).removeRecursively();
}

// ---------------------------------------------------------------------------------
// The reports, from the button to the written file, with the answers a user types.

class BenchAnswers : public Dialogs
{
public:
    // Scripted answers for the report code's prompts, filled before each run from a string such as
    // "YN": yes to the first question, no to the second. Once a queue is empty, every later yes/no
    // is no and every text is cancelled.
    QQueue<bool> yesNo;
    QQueue<QString> texts; // an empty text cancels, keeping the proposed value
    bool askText(const QString &, const QString &, QString &value) override
    {
        // A non-empty queued text replaces the proposed value and counts as OK. An empty or
        // missing one leaves the value as proposed and counts as cancel.
        const QString t = texts.isEmpty() ? QString() : texts.dequeue();
        if (!t.isEmpty())
            value = t;
        return !t.isEmpty();
    }
    bool askYesNo(const QString &, const QString &) override
    {
        return !yesNo.isEmpty() && yesNo.dequeue();
    }
    // Every OK/Cancel prompt is accepted, and every yes/no/cancel prompt cancels.
    bool askOkCancel(const QString &) override { return true; }
    Answer askYesNoCancel(const QString &, const QString &) override { return Answer::Cancel; }
    void showMessage(const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void showError(const QString &text) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    // Does nothing, so the written report files are never opened by the shell during timing.
    void openWithShell(const QString &) override {}
};

// With `file`, the comparison is the same report on the data file (the books
// measured are then a server's), instead of its statements on stock sqlite3.
void benchReports(const QString &folder, MainDatasets &sets, RawConnection &raw, int repeat,
                  bool fiftyYears, const QString &only = QString(), MainDatasets *file = nullptr)
{
    // On fifty years of data every report may take up to five seconds, but the
    // statement of one month no more than on ten.
    const auto limit = [fiftyYears](const char *tenYears) {
        // At ten years each report keeps its own limit; at fifty years every report's limit
        // becomes 5000 ms. The one-month statement passes its figure directly, so it keeps 300 ms
        // at either size.
        return fiftyYears ? "5000 ms" : tenYears;
    };
    // The reports write their pages into the current directory, so it is switched to the data
    // folder and restored at the end.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder); // the pages are written beside the data file
    auto report = [&](const char *figure, const char *limit, const QString &yesNo,
                      const QStringList &texts,
                      const std::function<void(MainDatasets &, Dialogs &)> &run,
                      const std::function<void()> &stock) {
        // QString::contains is true for an empty `only`, so without --only every report runs.
        if (!QString::fromLatin1(figure).contains(only))
            return;
        BenchAnswers answers;
        // The answer queues are refilled inside each timed run, because a run consumes them. Every
        // repetition therefore sees the same prompts answered the same way.
        const auto runOn = [&](MainDatasets &on) {
            return timeAndCpuMedian(repeat, [&] {
                answers.yesNo.clear();
                answers.texts.clear();
                for (const QChar c : yesNo)
                    answers.yesNo << (c == QLatin1Char('Y'));
                for (const QString &t : texts)
                    answers.texts << t;
                run(on, answers);
            });
        };
        const auto ours = runOn(sets);
        // With `file` set, the comparison is the same report over the file's datasets. The `stock`
        // statements and `raw` are then not used.
        const auto stockMs = file ? runOn(*file) : timeAndCpuMedian(repeat, stock);
        // Against the same report on the file, the limit becomes a ratio of 1.5 times.
        if (file)
            limit = "1.5x";
        row(figure, ms(ours.wall), QString::fromLatin1(limit), ms(stockMs.wall),
            ratio(ours.wall, stockMs.wall));
        // On a shared machine the processor time is what the report costs.
        row("    same, processor time", ms(ours.cpu), QString(), ms(stockMs.cpu),
            ratio(ours.cpu, stockMs.cpu));
    };
    // Each statement reads three grid columns per row on the stock connection, so the comparison
    // converts values as well as stepping rows.
    auto runAll = [&raw](const QStringList &sqls) {
        for (const QString &sql : sqls)
            raw.run(sql.toUtf8().constData(), 3);
    };
    // Builds the statement's three stock queries: the account's opening balance, the balance up to
    // the day before `from`, and the period's movements joined to the account. For from =
    // "2024-03-01" the second query's end becomes date('2024-03-01', '-1 day'), the last day of
    // February.
    auto statementSql = [](const char *from, const char *to) {
        return QStringList{
            "SELECT SALINI, NUMCON FROM TES300 WHERE NUMCON LIKE '%001%' ORDER BY NUMCON",
            // Concatenated: QString::arg would read "%001" as a place marker.
            AccountBalance::sql()
                .replace(QLatin1String("?1"), QLatin1String("'%001%'"))
                .replace(QLatin1String("?2"), QLatin1String("'1900-01-01'"))
                .replace(QLatin1String("?3"),
                         QStringLiteral("date('%1', '-1 day')").arg(QLatin1String(from))),
            "SELECT * FROM TES310, TES300 WHERE TES310.NUMCON LIKE '%001%' AND DATMOV >= '" +
                QLatin1String(from) + "' AND DATMOV <= '" + QLatin1String(to) +
                "' AND TES300.NUMCON = TES310.NUMCON Order By DATMOV"};
    };

    // The answers give the period and account as a user types them (dd/MM/yyyy), followed by one
    // "N".
    report(
        "(f) statement, account 001, one month", "300 ms", "N", {"01/03/2024", "31/03/2024", "001"},
        [&](MainDatasets &on, Dialogs &d) { AccountStatement::run(on, d); },
        [&] { runAll(statementSql("2024-03-01", "2024-03-31")); });
    report(
        "(f) statement, account 001, ten years", limit("2000 ms"), "N",
        {"01/01/2016", "31/12/2025", "001"},
        [&](MainDatasets &on, Dialogs &d) { AccountStatement::run(on, d); },
        [&] { runAll(statementSql("2016-01-01", "2025-12-31")); });
    // Three no's and two dates. The stock side reads the year's receivables and payables in
    // due-date order, restricted to the situations the flow counts.
    report(
        "(g) cash flow, 365 days", limit("500 ms"), "NNN", {"31/12/2023", "31/12/2024"},
        [&](MainDatasets &on, Dialogs &d) { CashFlowReport::run(on, d, QDate(2024, 1, 1)); },
        [&] {
            runAll({QStringLiteral("SELECT NUMTIT, DATVEN, SITTIT, VLRTIT, VLRREC FROM CRE200 "
                                   "WHERE DATVEN >= '2024-01-01' AND DATVEN <= '2024-12-31' AND "
                                   "((SITTIT = 'Aberto') OR (SITTIT = 'Recebido')) ORDER BY "
                                   "DATVEN, rowid"),
                    QStringLiteral("SELECT NUMTIT, DATVEN, SITTIT, VLRTIT, VLRPAG FROM CAP100 "
                                   "WHERE DATVEN >= '2024-01-01' AND DATVEN <= '2024-12-31' AND "
                                   "((SITTIT = 'Aberto') OR (SITTIT = 'Pago')) ORDER BY DATVEN, "
                                   "rowid")});
        });
    report(
        "(h) financial result, ten years", limit("1000 ms"), "N", {"01/01/2016", "31/12/2025"},
        [&](MainDatasets &on, Dialogs &d) { FinancialResultReport::run(on, d); },
        [&] {
            // The template's first half follows the column name written before it and %1 repeats
            // that name. "DATVEN" + period.arg("DATVEN") gives "DATVEN >= '2016-01-01' AND DATVEN
            // <= '2025-12-31'".
            const QString period = QStringLiteral(" >= '2016-01-01' AND %1 <= '2025-12-31'");
            QStringList sqls{"SELECT * FROM CRE200 WHERE DATVEN" + period.arg("DATVEN") +
                                 " AND ((SITTIT = 'Aberto') OR (SITTIT = 'Recebido'))",
                             "SELECT * FROM TES310 WHERE DATMOV" + period.arg("DATMOV") +
                                 " AND TIPMOV = 'Recebimento Diversos'"};
            // One statement per expense class, as the result report reads each class separately.
            for (const QString &c : Schema::expenseClasses())
                sqls << "SELECT * FROM CAP100 WHERE DATVEN" + period.arg("DATVEN") +
                            " AND CLAGAS = '" + c +
                            "' AND ((SITTIT = 'Aberto') OR (SITTIT = 'Pago'))";
            sqls << "SELECT * FROM TES310 WHERE DATMOV" + period.arg("DATMOV") +
                        " AND TIPMOV IN ('Pagamentos Diversos', 'Cheque Avulso')"
                 << "SELECT * FROM TES310 WHERE DATMOV" + period.arg("DATMOV") +
                        " AND TIPMOV = 'Tarifas e Outros Débitos Financeiros'";
            runAll(sqls);
        });
    // %1 appears twice, so one arg fills both the table and the join column's table. The date
    // range covers every generated title.
    const QString titles = QStringLiteral(
        "SELECT * FROM %1, PES085 WHERE DATVEN >= '1950-01-01' AND DATVEN <= '2900-01-01' AND "
        "PES085.CNPCPF = %1.CNPCPF Order By DATVEN");
    report(
        "(i) receivables report, whole period", limit("2000 ms"), "N", {},
        [&](MainDatasets &on, Dialogs &d) { TitlesReport::run(on, d, TitleKind::Receivable); },
        [&] { runAll({titles.arg("CRE200")}); });
    report(
        "(i) payables report, whole period", limit("2000 ms"), "N", {},
        [&](MainDatasets &on, Dialogs &d) { TitlesReport::run(on, d, TitleKind::Payable); },
        [&] { runAll({titles.arg("CAP100")}); });
    // "YN" answers yes then no. The date is the reference day, and the stock side reads the open
    // receivables and the party names.
    report(
        "(k) titles by due date, receivables, totals only", limit("1000 ms"), "YN", {"01/12/2025"},
        [&](MainDatasets &on, Dialogs &d) { AgingReport::run(on, d); },
        [&] {
            runAll({"SELECT NUMTIT, CNPCPF, DATVEN, VLRTIT FROM CRE200 WHERE SITTIT = 'Aberto'",
                    "SELECT CNPCPF, NOMEMP FROM PES085 ORDER BY rowid"});
        });
    report(
        "(i) parties report, all", limit("2000 ms"), "", {},
        [&](MainDatasets &on, Dialogs &d) { PartiesReport::run(on, d); },
        [&] { runAll({"SELECT * FROM PES085 Order By NOMEMP"}); });
    // Not reached when a report throws. In that case main catches the error and ends the run.
    QDir::setCurrent(previous);
}

// ---------------------------------------------------------------------------------
// The books on a PostgreSQL server (--server CONEXAO): the same work as on the data
// file, each figure beside the same SQL sent by the client library alone (what psql
// does), and the reports beside the same reports on the file. The server's database
// is filled from the file once, when it holds no books yet.

class RawServer
{
public:
    // A client-library connection with no program code in between. Connection failure throws with
    // the library's message. It gets the same session settings as the program's connections, so
    // plans and date text compare like with like.
    explicit RawServer(const QString &connection)
        : m_conn(PQconnectdb(connection.toUtf8().constData()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw DbError(QString::fromUtf8(PQerrorMessage(m_conn)));
        // The session the program's connections have.
        PQclear(PQexec(m_conn,
                       "SET DateStyle = 'ISO, YMD'; SET random_page_cost = 1.1; SET jit = off"));
    }
    ~RawServer() { PQfinish(m_conn); }
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;
    // Runs `sql` with text parameters and reads every value of every row.
    long run(const QString &sql, const QStringList &params = {})
    {
        // The UTF-8 copies must live in `bytes` while PQexecParams runs, because `values` points
        // into them. They are filled in two passes so that no pointer is taken before `bytes`
        // stops growing.
        std::vector<QByteArray> bytes;
        std::vector<const char *> values;
        for (const QString &p : params)
            bytes.push_back(p.toUtf8());
        for (const QByteArray &b : bytes)
            values.push_back(b.constData());
        // The program's parameter marks are rewritten to the server's $n form. Every parameter is
        // sent as text with no declared type.
        PGresult *r = PQexecParams(m_conn, PgEngine::dollarParameters(sql).toUtf8().constData(),
                                   int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        // Both result kinds are accepted, so row-returning statements and commands can use this.
        // Any other status throws with the server's message after freeing the result.
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
            const QString error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            throw DbError(error);
        }
        const int rows = PQntuples(r);
        const int columns = PQnfields(r);
        // Every value is fetched so the client side does comparable work per cell. The row count
        // is returned.
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                PQgetvalue(r, i, c);
        PQclear(r);
        return rows;
    }
    // The plan's lines, joined.
    QString plan(const QString &sql, const QStringList &params)
    {
        QString out;
        std::vector<QByteArray> bytes;
        std::vector<const char *> values;
        for (const QString &p : params)
            bytes.push_back(p.toUtf8());
        for (const QByteArray &b : bytes)
            values.push_back(b.constData());
        // No status check is made here: a failed EXPLAIN simply yields no lines.
        PGresult *r = PQexecParams(
            m_conn, ("EXPLAIN " + PgEngine::dollarParameters(sql)).toUtf8().constData(),
            int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        for (int i = 0; i < PQntuples(r); ++i)
            out += QStringLiteral("\n      ") + QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        return out;
    }

private:
    PGconn *m_conn = nullptr;
};

// The file is always opened. The server's database is filled from it only when it holds none of
// the books' tables, and that one-time copy is timed and printed. Every later figure compares the
// server against the stock client library, and the reports against the same reports on the file.
void benchServer(const QString &folder, const QString &path, const QString &connection, int repeat,
                 const QString &only)
{
    Database file;
    file.open(path);
    {
        Database probe;
        probe.openServer(connection);
        // An empty list of present tables is what triggers the one-time copy. The probe is closed
        // before the copy opens its own connection.
        const bool empty = ServerLayout::presentTables(probe).isEmpty();
        probe.close();
        if (empty) {
            QElapsedTimer clock;
            clock.start();
            Database server;
            // The copy runs as the callback of createServer, with the file open as its source.
            server.createServer(connection, [&] { ServerCopy::copy(file, server); });
            row("copy of the file to the server", ms(double(clock.elapsed())));
        }
    }
    row("on the server", "VODIri", "limit", "same, elsewhere", "ratio");
    // A server start is timed against a file start: connection plus all datasets, a fresh Database
    // each run.
    const double fileStart = timeMedian(repeat, [&] {
        Database db;
        db.open(path);
        MainDatasets sets(db);
    });
    const double serverStart = timeMedian(repeat, [&] {
        Database db;
        db.openServerBooks(connection);
        MainDatasets sets(db);
    });
    row("(s) open + MainDatasets (file beside)", ms(serverStart), QString(), ms(fileStart),
        ratio(serverStart, fileStart));

    Database server;
    server.openServerBooks(connection);
    MainDatasets serverSets(server);
    MainDatasets fileSets(file);
    RawServer raw(connection);
    const Dialect &pg = server.dialect();

    // A page switch: the process-flow page shown again (its projection, nothing
    // changed), and a page shown on rows not read yet (the grid's first screen).
    CashProjection::Cache cache;
    // The first call fills the cache. The timed calls then measure showing the page again with
    // nothing changed.
    const QDate today(2025, 12, 1);
    cache.firstShortfall(server, today);
    const double flowMs = timeMedian(repeat, [&] { cache.firstShortfall(server, today); });
    // The stock side of the page switch is a single read of the change counter table.
    const double stampMs = timeMedian(
        repeat, [&] { raw.run(QStringLiteral("SELECT CONTADOR FROM VODIRI_ALTERACAO")); });
    row("(s) page switch: the flow page again", ms(flowMs), "30 ms", ms(stampMs),
        ratio(flowMs, stampMs));
    TableDataset *titles = serverSets.ADOTable_CRE200;
    // Shared by both lambdas and never reset. Each run, ours and then stock, lands on a region not
    // read before: 1000, 8919, 16838, and so on, clamped to the last row.
    int region = 0;
    const double screenMs = timeMedian(repeat, [&] {
        // std::min keeps the target inside the table once 1000 + 7919 × region passes its end.
        titles->moveTo(std::min(titles->recordCount() - 1, 1000 + 7919 * region++));
        for (int r = 0; r < 40 && !titles->eof(); ++r, titles->next())
            for (int c = 0; c < titles->fieldCount(); ++c)
                titles->fieldText(c);
    });
    // Stock reads the same screen of 40 rows by row order, using OFFSET and LIMIT.
    const double screenStockMs = timeMedian(repeat, [&] {
        raw.run(QStringLiteral("SELECT * FROM CRE200 WHERE rowid IN (SELECT rowid FROM CRE200 "
                               "ORDER BY rowid OFFSET %1 LIMIT 40)")
                    .arg(1000 + 7919 * region++));
    });
    row("(s) page switch: a page's first 40 rows", ms(screenMs), "30 ms", ms(screenStockMs),
        ratio(screenMs, screenStockMs));

    // Locates.
    titles->moveTo(titles->recordCount() - 10);
    // The locate prefix is the title number up to and including its '/'. "066667/2" gives
    // "066667/", which all that invoice's parcels share. A value without '/' gives indexOf = -1
    // and so an empty prefix.
    QString prefix = titles->fieldText(QStringLiteral("NUMTIT"));
    prefix = prefix.left(int(prefix.indexOf(QLatin1Char('/'))) + 1);
    // Each run starts from the first row, so the search covers the table from its start to a match
    // near the end.
    const double locateMs = timeMedian(repeat, [&] {
        titles->first();
        titles->locate(QStringLiteral("NUMTIT"), {prefix},
                       LocateOption::CaseInsensitive | LocateOption::PartialKey);
    });
    // Stock finds the first matching row with the dialect's own LIKE, so both sides compare text
    // the same way.
    const QString locateSql = QStringLiteral("SELECT rowid FROM CRE200 WHERE %1 ORDER BY rowid "
                                             "LIMIT 1")
                                  .arg(pg.like(QStringLiteral("NUMTIT"), ColumnKind::Text,
                                               pg.param(1, ColumnKind::Text)));
    // The trailing '%' turns the prefix into a prefix pattern, matching PartialKey.
    const double locateStockMs =
        timeMedian(repeat, [&] { raw.run(locateSql, {prefix + QLatin1Char('%')}); });
    row(qPrintable(QStringLiteral("(s) locate NUMTIT '%1'").arg(prefix)), ms(locateMs), "5 ms",
        ms(locateStockMs), ratio(locateMs, locateStockMs));
    TableDataset *mov = serverSets.ADOTable_TES310;
    mov->moveTo(mov->recordCount() - 5);
    // The key is read from a row near the end of the movements table. Its date is in the program's
    // display form and is converted to ISO for the stock statement below.
    const QStringList key{mov->fieldText(QStringLiteral("NUMCON")),
                          mov->fieldText(QStringLiteral("DATMOV")),
                          mov->fieldText(QStringLiteral("DOCLAN"))};
    const double movLocateMs = timeMedian(repeat, [&] {
        mov->first();
        mov->locate(QStringLiteral("NUMCON;DATMOV;DOCLAN"), key,
                    LocateOption::CaseInsensitive | LocateOption::PartialKey);
    });
    // The date parameter ($2) is cast to date. The two text keys use the dialect's key comparison,
    // as the program's locate would.
    const QString movSql =
        QStringLiteral("SELECT rowid FROM TES310 WHERE %1 AND DATMOV = CAST($2 AS date) AND %2 "
                       "ORDER BY rowid LIMIT 1")
            .arg(pg.keyEquals(QStringLiteral("NUMCON"), pg.param(1, ColumnKind::Text)),
                 pg.keyEquals(QStringLiteral("DOCLAN"), pg.param(3, ColumnKind::Text)));
    const QStringList movParams{key[0], Values::isoFromDate(*Values::parseDate(key[1])), key[2]};
    const double movStockMs = timeMedian(repeat, [&] { raw.run(movSql, movParams); });
    row("(s) locate movement NUMCON;DATMOV;DOCLAN", ms(movLocateMs), "5 ms", ms(movStockMs),
        ratio(movLocateMs, movStockMs));

    // A search by part of a name, its rows read.
    const QString search = QStringLiteral(
        "SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND PES085.NOMEMP "
        "LIKE :Param1");
    // The title search dataset is reused with the search SQL, as the search page does.
    QueryDataset *q = serverSets.ADOQuery_CRE200;
    long found = 0;
    // Opens, reads every cell of every row and closes. `found` keeps the last run's row count for
    // the label below.
    const double searchMs = timeMedian(repeat, [&] {
        q->close();
        q->setSql(search);
        q->setParamText(QStringLiteral("Param1"), QStringLiteral("%silva%"));
        found = 0;
        // Presumably keeps attached views from following every row during the read; it is scoped
        // to one run.
        ControlsDisabled quiet(*q);
        q->open();
        for (q->first(); !q->eof(); q->next(), ++found)
            for (int c = 0; c < q->fieldCount(); ++c)
                q->fieldText(c);
        q->close();
    });
    // What the user waits for: the search's grid with its first screen of rows.
    const double screenSearchMs = timeMedian(repeat, [&] {
        // The second timing reads only the first 40 rows, which is what the search grid shows at
        // first.
        q->close();
        q->setSql(search);
        q->setParamText(QStringLiteral("Param1"), QStringLiteral("%silva%"));
        // No ControlsDisabled here, unlike the full read above.
        q->open();
        q->first();
        for (int r = 0; r < 40 && !q->eof(); ++r, q->next())
            for (int c = 0; c < q->fieldCount(); ++c)
                q->fieldText(c);
    });
    q->close();
    // The translated SQL is what the program sends for this search. The stock side runs its
    // row-identity query and then the first 40 rows.
    const TranslatedSql translated = SqlTranslator::translate(search, pg);
    const double screenStockMs2 = timeMedian(repeat, [&] {
        raw.run(translated.rowIdSql, {QStringLiteral("%silva%")});
        raw.run(translated.sql + QStringLiteral(" LIMIT 40"), {QStringLiteral("%silva%")});
    });
    row("(s) search '%silva%', its first 40 rows", ms(screenSearchMs), "20 ms", ms(screenStockMs2),
        ratio(screenSearchMs, screenStockMs2));
    const double searchStockMs =
        timeMedian(repeat, [&] { raw.run(translated.sql, {QStringLiteral("%silva%")}); });
    row(qPrintable(QStringLiteral("(s) search '%silva%', its %1 rows").arg(found)), ms(searchMs),
        "20 ms", ms(searchStockMs), ratio(searchMs, searchStockMs));
    // The server's plan for the full search is printed under the figures.
    std::printf("    plan:%s\n", qPrintable(raw.plan(translated.sql, {QStringLiteral("%silva%")})));

    // The reports, beside the same reports on the file.
    std::printf("\n");
    row("report on the server", "VODIri", "limit", "on the file", "ratio");
    // Constructed only to satisfy benchReports' reference parameter. With the file's datasets
    // given, benchReports never calls the stock statements.
    RawConnection unused(path);
    benchReports(folder, serverSets, unused, repeat, false, only, &fileSets);
}

// ---------------------------------------------------------------------------------
// The cash projection line of the process-flow page: computed afresh (after a post)
// and shown again with the file unchanged, beside its statements on stock sqlite3
// over the daily totals, and beside the same sums over the rows themselves (what a
// file without the totals costs).

void benchCashProjection(Database &db, RawConnection &raw, int repeat)
{
    // Starting here, the 90-day window reaches into 2026, past the data, so the projection covers
    // the last month of generated titles.
    const QDate today(2025, 12, 1); // the generated years end on 2025-12-31
    std::optional<CashProjection::Shortfall> found;
    // Computed afresh each run. `found` keeps the first shortfall, if any, for the label.
    const double fresh =
        timeMedian(repeat, [&] { found = CashProjection::firstShortfall(db, today); });
    // The cache is filled once, so the timed calls measure the case where nothing changed.
    CashProjection::Cache cache;
    cache.firstShortfall(db, today);
    const double again = timeMedian(repeat, [&] { cache.firstShortfall(db, today); });
    // Each stock statement reads only its first column.
    auto runAll = [&](const QStringList &statements) {
        for (const QString &sql : statements)
            raw.run(sql.toUtf8().constData(), 1);
    };
    // Amounts are summed as whole ten-thousandths: 12.34 becomes CAST(ROUND(12.34 * 10000) AS
    // INTEGER) = 123400. This keeps sums of many decimals exact.
    const QString units = QStringLiteral("CAST(ROUND(%1 * 10000) AS INTEGER)");
    // The balance from the daily totals: opening balances plus credits minus debits from the
    // movements' summary rows up to today.
    QStringList totals = {
        QStringLiteral(
            "SELECT (SELECT SUM(%1) FROM TES300) + (SELECT SUM(CASE WHEN SITUACAO = 'Crédito' "
            "THEN UNIDADES ELSE -UNIDADES END) FROM RESUMO_DIA WHERE ORIGEM = 'TES310' AND DIA <= "
            "'2025-12-01')")
            .arg(units.arg("SALINI"))};
    // The same balance over the movements' rows. NOT INDEXED forces a full scan, which is what
    // summing without the totals costs.
    QStringList rows = {
        QStringLiteral(
            "SELECT (SELECT SUM(%1) FROM TES300) + (SELECT SUM(CASE WHEN CREDEB = 'Crédito' THEN "
            "%2 ELSE -%2 END) FROM TES310 NOT INDEXED WHERE DATMOV <= '2025-12-01')")
            .arg(units.arg("SALINI"), units.arg("VLRMOV"))};
    // For each title table: the overdue open total before today, and the open amounts per day over
    // the next 90 days. Both are computed from the totals and from the rows.
    for (const char *table : {"CRE200", "CAP100"}) {
        totals << QStringLiteral("SELECT SUM(UNIDADES) FROM RESUMO_DIA WHERE ORIGEM = '%1' AND "
                                 "DIA < '2025-12-01' AND SITUACAO = 'Aberto'")
                      .arg(QLatin1String(table))
               << QStringLiteral("SELECT DIA, SUM(UNIDADES) FROM RESUMO_DIA WHERE ORIGEM = '%1' "
                                 "AND DIA >= '2025-12-01' AND DIA <= '2026-03-01' AND SITUACAO "
                                 "= 'Aberto' GROUP BY DIA")
                      .arg(QLatin1String(table));
        rows << QStringLiteral("SELECT SUM(%1) FROM %2 NOT INDEXED WHERE DATVEN < '2025-12-01' "
                               "AND SITTIT = 'Aberto'")
                    .arg(units.arg("VLRTIT"), QLatin1String(table))
             << QStringLiteral("SELECT DATVEN, SUM(%1) FROM %2 WHERE DATVEN >= '2025-12-01' AND "
                               "DATVEN <= '2026-03-01' AND SITTIT = 'Aberto' GROUP BY DATVEN")
                    .arg(units.arg("VLRTIT"), QLatin1String(table));
    }
    const double stock = timeMedian(repeat, [&] { runAll(totals); });
    const double stockRows = timeMedian(repeat, [&] { runAll(rows); });
    // The label shows the day the projection first goes negative, or "positive" when there is none
    // within the 90 days.
    const QString what = found
                             ? QStringLiteral("negative on %1").arg(Values::formatDate(found->day))
                             : QStringLiteral("positive");
    row(qPrintable(QStringLiteral("(j) cash projection, 90 days (%1)").arg(what)), ms(fresh),
        "50 ms", ms(stock), ratio(fresh, stock));
    row("(j) cash projection, page shown again", ms(again), "50 ms");
    row("    (the same sums over the rows, stock)", QString(), QString(), ms(stockRows));

    // What an open costs once another program wrote the file: the totals checked
    // against one pass over each table's rows.
    bool match = false;
    // Times the program's check of the daily totals against the rows. `match` keeps the last
    // result, and the label says so when they differ.
    const double check = timeMedian(repeat, [&] { match = TotalsSeal::totalsMatchRows(db); });
    QStringList sums;
    // For each of the three tables, stock sums per day and situation over the rows and reads the
    // summary rows, the two sides the check compares. COALESCE makes a missing situation compare
    // as ''.
    for (const auto &[table, day, kind, amount] :
         {std::tuple{"TES310", "DATMOV", "CREDEB", "VLRMOV"},
          std::tuple{"CRE200", "DATVEN", "SITTIT", "VLRTIT"},
          std::tuple{"CAP100", "DATVEN", "SITTIT", "VLRTIT"}})
        sums << QStringLiteral("SELECT %1, COALESCE(%2, ''), %3 FROM %4 WHERE %1 IS NOT NULL "
                               "GROUP BY %1, %2")
                    .arg(QLatin1String(day), QLatin1String(kind),
                         units.arg(QStringLiteral("SUM(%1)").arg(QLatin1String(amount))),
                         QLatin1String(table))
             << QStringLiteral("SELECT DIA, SITUACAO, UNIDADES FROM RESUMO_DIA WHERE ORIGEM = '%1'")
                    .arg(QLatin1String(table));
    const double stockCheck = timeMedian(repeat, [&] { runAll(sums); });
    row(match ? "(j) totals checked, file written by another program"
              : "(j) totals checked: THEY DIFFER FROM THE ROWS",
        ms(check), "250 ms", ms(stockCheck), ratio(check, stockCheck));
    // Processor time of the same check, which shows what it costs when the machine is shared.
    const double checkCpu = cpuMedian(repeat, [&] { TotalsSeal::totalsMatchRows(db); });
    const double stockCheckCpu = cpuMedian(repeat, [&] { runAll(sums); });
    row("    same, processor time of the check", ms(checkCpu), "250 ms", ms(stockCheckCpu),
        ratio(checkCpu, stockCheckCpu));
}

} // namespace

// A bank statement of 5 000 lines of account 001 over 2025, as the bank would send
// it: a third the movements already typed, a sixth open receivables and a sixth open
// payables paid for what they owe, the rest new. Matched (read, proposals) and
// imported on a copy of the file, since the import writes.
void benchBankStatement(const QString &path, int repeat)
{
    // Works on a copy in the data folder, because the import writes. Both the copy and the written
    // statement file are removed at the end.
    const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/ofx-bench.mdb");
    const QString ofx = QFileInfo(path).absolutePath() + QStringLiteral("/extrato-bench.ofx");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw DbError(QStringLiteral("não foi possível copiar %1").arg(path));
    Database db;
    db.open(copy);
    MainDatasets sets(db);
    struct Line {
        QString day;
        double amount;
    };
    QVector<Line> lines;
    // Appends one line per row. The ISO date loses its dashes ("2025-03-14" becomes "20250314"),
    // and the amount is negated for "Débito"; otherwise its sign comes from `sign`.
    auto take = [&](const QString &sql, int sign) {
        for (const auto &r : db.select(sql))
            lines.append(
                {r[0].toString().remove(QLatin1Char('-')),
                 (r[1].toString() == QStringLiteral("Débito") ? -1 : sign) * r[2].toDouble()});
    };
    // Up to 1667 movements of account 001 from 2025 not yet marked "Sim", so the matching finds
    // them as already typed.
    take(QStringLiteral("SELECT DATMOV, CREDEB, VLRMOV FROM TES310 WHERE NUMCON = '001' AND "
                        "DATMOV >= '2025-01-01' AND IFNULL(CONMOV, '') <> 'Sim' LIMIT 1667"),
         1);
    // Up to 833 open receivables (positive) and 833 open payables (negative) due in 2025. Their
    // amounts add interest and fine and subtract the abatement, so each line equals what the title
    // owes.
    for (const auto &[table, sign] : {std::pair{"CRE200", 1}, std::pair{"CAP100", -1}})
        take(QStringLiteral("SELECT DATVEN, '', VLRTIT + IFNULL(VLRJUR, 0) + IFNULL(VLRMUL, 0) "
                            "- IFNULL(VLRABT, 0) FROM %1 WHERE SITTIT = 'Aberto' AND DATVEN >= "
                            "'2025-01-01' LIMIT 833")
                 .arg(QLatin1String(table)),
             sign);
    // Fills up to 5000 with lines that are not in the books. For i = 2500, (2500 × 7919) % 100000
    // = 97500, giving 10 + 975.00 = 985.00. Even i is a debit, so the line is -985.00, dated
    // 2025-01-01 plus 2500 % 365 = 310 days, which is 2025-11-07.
    for (int i = int(lines.size()); i < 5000; ++i)
        lines.append({QDate(2025, 1, 1).addDays(i % 365).toString(QStringLiteral("yyyyMMdd")),
                      (i % 2 ? 1 : -1) * (10 + (i * 7919) % 100000 / 100.0)});
    QFile file(ofx);
    if (!file.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("não foi possível escrever %1").arg(ofx));
    // A version 1 SGML statement header, followed by the bank account block and the period.
    QByteArray text = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:"
                      "USASCII\nCHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:"
                      "NONE\n\n<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<TRNUID>1\n<STATUS>\n<CODE>"
                      "0\n<SEVERITY>INFO\n</STATUS>\n<STMTRS>\n<CURDEF>BRL\n<BANKACCTFROM>\n"
                      "<BANKID>0001\n<BRANCHID>1234\n<ACCTID>99999-0\n<ACCTTYPE>CHECKING\n"
                      "</BANKACCTFROM>\n<BANKTRANLIST>\n<DTSTART>20250101\n<DTEND>20251231\n";
    // The first arg fills %1 and %2, the next fills %3 with two decimals, and the last fills both
    // %4, so FITID and MEMO carry the same line number. A line of -985.00 becomes TRNTYPE DEBIT
    // with TRNAMT -985.00.
    for (int i = 0; i < lines.size(); ++i)
        text += QStringLiteral("<STMTTRN>\n<TRNTYPE>%1\n<DTPOSTED>%2\n<TRNAMT>%3\n<FITID>%4\n"
                               "<MEMO>LINHA %4\n</STMTTRN>\n")
                    .arg(lines[i].amount < 0 ? "DEBIT" : "CREDIT", lines[i].day)
                    .arg(lines[i].amount, 0, 'f', 2)
                    .arg(i + 1)
                    .toLatin1();
    text += "</BANKTRANLIST>\n<LEDGERBAL>\n<BALAMT>0\n<DTASOF>20251231\n</LEDGERBAL>\n"
            "</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
    file.write(text);
    file.close();

    // Held in an optional so each timed run can rebuild it, and so it can be destroyed before the
    // database closes.
    std::optional<Reconciliation> found;
    // Each run reads the file afresh, sets the first account to "001", proposes a match for every
    // line and builds the page's model, which is everything before the user sees the page.
    const double match = timeMedian(repeat, [&] {
        found.emplace(sets, OfxFile::read({ofx}));
        found->setAccount(0, QStringLiteral("001"));
        found->propose();
        ReconciliationModel model(*found);
    });
    // Counts the lines of the last run whose proposal settles a title.
    int settled = 0;
    for (int i = 0; i < found->lineCount(); ++i)
        settled += found->choice(i).kind == Reconciliation::Kind::Settlement;
    QElapsedTimer t;
    t.start();
    // Timed once, not as a median, because the import writes and a second run would start from a
    // different file.
    const Reconciliation::Summary done = found->import();
    const double import = double(t.nsecsElapsed()) / 1e6;
    row(qPrintable(QStringLiteral("(l) bank statement, %1 lines matched and shown (%2 titles)")
                       .arg(found->lineCount())
                       .arg(settled)),
        ms(match), "2000 ms");
    row(qPrintable(QStringLiteral("(l) same, imported (%1 reconciled, %2 settled, %3 new)")
                       .arg(done.reconciled)
                       .arg(done.settled)
                       .arg(done.created + done.transfers)),
        ms(import), "2000 ms");
    // The reconciliation works over the datasets of `db`, so it is destroyed before the database
    // closes.
    found.reset();
    db.close();
    QFile::remove(copy);
    QFile::remove(ofx);
}

// Parses the options, makes sure the data file exists with the requested sizes, then runs either
// one section or every measurement in turn. Any DbError ends the run with status 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Child mode used by measureStart. It is handled before any option parsing or file generation.
    if (args.size() >= 2 && args[0] == QLatin1String("--measure-open"))
        return measureOpen(args[1], args.value(2));

    Sizes sizes;
    int repeat = 5;
    bool regenerate = false;
    bool reportsOnly = false;
    bool backupsOnly = false;
    bool startOnly = false;
    bool bankOnly = false;
    QString serverConnection; // --server: the same work on a PostgreSQL server
    QString only;             // with --reports, only the rows whose figure holds this text
    QString folder = QStringLiteral("/tmp/vodiri-bench");
    // Options that take a value are accepted only when a value follows. The first argument not
    // starting with "--" sets the folder; a later one replaces it.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--titles") && i + 1 < args.size())
            sizes.titles = args[++i].toInt();
        else if (a == QLatin1String("--movements") && i + 1 < args.size())
            sizes.movements = args[++i].toInt();
        else if (a == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--regenerate"))
            regenerate = true;
        else if (a == QLatin1String("--reports"))
            reportsOnly = true;
        else if (a == QLatin1String("--backups"))
            backupsOnly = true;
        else if (a == QLatin1String("--start"))
            startOnly = true;
        else if (a == QLatin1String("--bank"))
            bankOnly = true;
        else if (a == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else if (a == QLatin1String("--server") && i + 1 < args.size())
            serverConnection = args[++i];
        else if (a.startsWith(QLatin1String("--"))) {
            // Any unknown "--" option, or one missing its value, prints usage and exits with 2.
            std::fprintf(stderr, "usage: vodiri_bench [FOLDER] [--titles N] [--movements N] "
                                 "[--repeat K] [--regenerate] [--reports [--only TEXT]] "
                                 "[--backups] [--start] [--bank] [--server CONEXAO]\n");
            return 2;
        } else
            folder = a;
    }

    try {
        QDir().mkpath(folder);
        const QString path = QDir(folder).absoluteFilePath(Database::fileName());
        // The file is built when asked or when isComplete rejects it. After generation the file
        // counts as written by another program for the start figures.
        if (regenerate || !isComplete(path, sizes))
            generate(path, sizes);
        else
            std::printf("reusing %s\n", qPrintable(path));
        std::printf("%d titles, %d movements, %d parties, %d accounts; median of %d runs\n\n",
                    sizes.titles, sizes.movements, sizes.parties, sizes.accounts, repeat);
        // The server run skips every file-only measurement.
        if (!serverConnection.isEmpty()) {
            benchServer(folder, path, serverConnection, repeat, only);
            return 0;
        }
        row("figure", "VODIri", "limit", "stock sqlite3", "ratio");
        if (backupsOnly) {
            benchBackups(path, repeat);
            return 0;
        }
        if (bankOnly) {
            benchBankStatement(path, repeat);
            return 0;
        }
        // Opens the file the way the program does, beside a stock connection, runs the reports,
        // and runs the cash projection too unless --only excludes it.
        if (reportsOnly) {
            Database db;
            db.open(path);
            MainDatasets sets(db);
            RawConnection raw(path);
            benchReports(folder, sets, raw, repeat, sizes.titles >= 1000000, only);
            // The test is reversed here: it asks whether the fixed figure name contains `only`, so
            // an empty `only` or any piece of that name selects it.
            if (QStringLiteral("(j) cash projection").contains(only))
                benchCashProjection(db, raw, repeat);
            return 0;
        }

        // (a) Start: connection plus every dataset, in fresh processes.
        struct Start {
            // baseMb is the resident size before the open, in MB. It is taken from the last child
            // rather than as a median.
            double ms = 0;
            double rssMb = 0;
            double hwmMb = 0;
            double baseMb = 0;
        };
        // Starts `repeat` child processes of this same program, each doing one open. Each child's
        // output must be exactly four fields with exit code 0, or the run stops with its error
        // output.
        auto measureStart = [&](const QString &copy) {
            std::vector<double> openMs;
            std::vector<double> rssMb;
            std::vector<double> hwmMb;
            Start out;
            for (int i = 0; i < repeat; ++i) {
                QProcess p;
                p.start(QCoreApplication::applicationFilePath(), {"--measure-open", path, copy});
                p.waitForFinished(-1);
                // kB from the child become MB by dividing by 1024: 204800 kB gives 200 MB.
                const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
                if (p.exitCode() != 0 || f.size() != 4)
                    throw DbError(QStringLiteral("medição da abertura falhou: ") +
                                  QString::fromLocal8Bit(p.readAllStandardError()));
                openMs.push_back(f[0].toDouble());
                out.baseMb = f[1].toDouble() / 1024;
                rssMb.push_back(f[2].toDouble() / 1024);
                hwmMb.push_back(f[3].toDouble() / 1024);
            }
            out.ms = medianOf(openMs);
            out.rssMb = medianOf(rssMb);
            out.hwmMb = medianOf(hwmMb);
            return out;
        };
        // The start the user meets every day is on the file as the program sealed it at
        // its last close; a file another program wrote since (the bench, when it made
        // it) has its daily totals checked first, figure (j).
        writeAsAnotherProgram(path);
        // Measured on the file as the bench left it, with its totals unsealed, before
        // sealAsAtClose. The order matters: after sealing, this case would no longer be measured.
        const Start unsealed = measureStart(QString());
        sealAsAtClose(path);
        // The everyday start, on the file just sealed as at the program's close.
        const Start plain = measureStart(QString());
        // Stock: what every whole-table dataset must at least read at the start, the
        // row identities of its table in order.
        const double stockStartMs = timeMedian(repeat, [&path] {
            // A new stock connection each run, so its open is counted like ours.
            RawConnection raw(path);
            // Reads the row identities of every table in order, which is the least a whole-table
            // dataset needs at the start.
            for (const char *table : {"EMP001", "PES085", "CRE200", "CAP100", "TES300", "TES310"})
                raw.run((QByteArray("SELECT rowid FROM ") + table + " ORDER BY rowid").constData());
        });
        // Against a 1000 ms limit.
        row("(a) open + MainDatasets (all datasets)", ms(plain.ms), "1000 ms", ms(stockStartMs),
            ratio(plain.ms, stockStartMs));
        row("(a) memory VmRSS after open", QString::asprintf("%.0f MB", plain.rssMb), "200 MB");
        row("(a) memory VmHWM (peak)", QString::asprintf("%.0f MB", plain.hwmMb), "200 MB");
        row("    (VmRSS before the open)", QString::asprintf("%.0f MB", plain.baseMb));
        row("    (same, file written by another program)", ms(unsealed.ms), QString(), QString(),
            ratio(unsealed.ms, plain.ms));
        // The program starts its copy three seconds after the window is up, so its
        // start is the one above; this is the copy's thread from the first instant.
        const Start beside = measureStart(QStringLiteral("beside"));
        // The limit is 20 % over the plain start.
        row("(a) same, the copy's thread beside it", ms(beside.ms), ms(plain.ms * 1.2), QString(),
            ratio(beside.ms, plain.ms));
        row("    memory VmRSS, the copy running", QString::asprintf("%.0f MB", beside.rssMb),
            "200 MB");
        // Includes the uncompressed backup inside the timed span.
        const Start before = measureStart(QStringLiteral("before"));
        row("    (same, stock backup before the open)", ms(before.ms), QString(), QString(),
            ratio(before.ms, plain.ms));
        // --start stops after the start figures, before the copies and the work below.
        if (startOnly)
            return 0;
        // The copy figures come before the work below opens the file in this process.
        benchBackups(path, repeat);

        Database db;
        db.open(path);
        MainDatasets sets(db);
        RawConnection raw(path);
        std::printf("\n");
        row("work", "VODIri", "target", "stock sqlite3", "ratio");

        // Every row walk reads every column of every row as text, here and on the
        // stock connection, so both do the same work.
        auto walk = [](QueryDataset &q) {
            // Summing the text lengths means every converted value is used.
            long cells = 0;
            // Keeps attached views quiet while the whole result is read.
            ControlsDisabled quiet(q);
            q.open();
            const int columns = q.fieldCount();
            for (q.first(); !q.eof(); q.next())
                for (int c = 0; c < columns; ++c)
                    cells += q.fieldText(c).size();
            q.close();
            return cells;
        };
        // Prints one work row; the target column holds whatever text the caller passes, either a
        // time or a ratio.
        auto report = [&](const char *work, double ours, double stock, const char *target) {
            row(work, ms(ours), target, ms(stock), ratio(ours, stock));
        };

        // One account's whole history, in date order.
        const QString account = QStringLiteral("007");
        // The history query is given a new SQL and parameter before each run, the way the page
        // would issue it.
        QueryDataset history(db);
        long historyRows = 0;
        const double historyMs = timeMedian(repeat, [&] {
            history.setSql(QStringLiteral("SELECT * FROM TES310 WHERE NUMCON = :pNUMCON "
                                          "ORDER BY DATMOV"));
            history.setParamText(QStringLiteral("pNUMCON"), account);
            walk(history);
        });
        // The stock statement adds COLLATE NOCASE so it compares the account the same way as the
        // program's comparison, and it reads every column (-1).
        const QByteArray stockHistory = "SELECT * FROM TES310 WHERE NUMCON = '" + account.toUtf8() +
                                        "' COLLATE NOCASE ORDER BY DATMOV";
        // `historyRows` comes from the stock run and labels the row.
        const double stockHistoryMs =
            timeMedian(repeat, [&] { historyRows = raw.run(stockHistory.constData(), -1); });
        report(qPrintable(
                   QStringLiteral("account %1 history (%2 rows)").arg(account).arg(historyRows)),
               historyMs, stockHistoryMs, "1.5x");
        // The same walk through the grids' snapshot, for comparison.
        const double historyGridMs = timeMedian(repeat, [&] {
            // The same query read without ControlsDisabled, going through the snapshot the grids
            // read.
            history.setSql(QStringLiteral("SELECT * FROM TES310 WHERE NUMCON = :pNUMCON "
                                          "ORDER BY DATMOV"));
            history.setParamText(QStringLiteral("pNUMCON"), account);
            history.open();
            const int columns = history.fieldCount();
            for (history.first(); !history.eof(); history.next())
                for (int c = 0; c < columns; ++c)
                    history.fieldText(c);
            history.close();
        });
        report("    same, read through the grids' snapshot", historyGridMs, stockHistoryMs, "");

        // The cash flow: two statements a day over 365 days, each walked.
        const QString receivables = QStringLiteral(
            "SELECT * FROM CRE200 WHERE DATVEN = :Param1 AND ((SITTIT = \"Aberto\") OR (SITTIT = "
            "\"Recebido\")) Order By DATVEN");
        const QString payables = QStringLiteral(
            "SELECT * FROM CAP100 WHERE DATVEN = :Param1 AND ((SITTIT = \"Aberto\") OR (SITTIT = "
            "\"Pago\")) Order By DATVEN");
        // The cash flow year runs from 2024-01-01 for 365 days.
        const QDate firstDay(2024, 1, 1);
        // The cash flow's day walk: the two title queries, once per day of a year.
        auto flowYear = [&] {
            // Each day's two queries are closed, given their SQL and the day as a user types it,
            // then read in full. That is 730 statements per run.
            for (int d = 0; d < 365; ++d) {
                const QString day = firstDay.addDays(d).toString(QStringLiteral("dd/MM/yyyy"));
                for (QueryDataset *q : {sets.ADOQuery_CRE200, sets.ADOQuery_CAP100}) {
                    q->close();
                    // The same dataset pair is reused with the statement for its table.
                    q->setSql(q == sets.ADOQuery_CRE200 ? receivables : payables);
                    q->setParamText(QStringLiteral("Param1"), day);
                    walk(*q);
                }
            }
        };
        const double flowMs = timeMedian(repeat, flowYear);
        // The stock side uses ISO dates, since it bypasses the program's parameter conversion.
        const double stockFlowMs = timeMedian(repeat, [&] {
            for (int d = 0; d < 365; ++d) {
                const QByteArray day = Values::isoFromDate(firstDay.addDays(d)).toUtf8();
                raw.run("SELECT * FROM CRE200 WHERE DATVEN = '" + day +
                            "' AND ((SITTIT = 'Aberto') OR (SITTIT = 'Recebido')) ORDER BY DATVEN",
                        -1);
                raw.run("SELECT * FROM CAP100 WHERE DATVEN = '" + day +
                            "' AND ((SITTIT = 'Aberto') OR (SITTIT = 'Pago')) ORDER BY DATVEN",
                        -1);
            }
        });
        report("cash flow, 365 days (730 statements)", flowMs, stockFlowMs, "2x");
        {
            // The same with the title search grids' models following the two queries,
            // as when the main window is open.
            DatasetModel receivableGrid;
            DatasetModel payableGrid;
            // Models attached for this block only and detached at its end, so the later work runs
            // without grids following the datasets.
            receivableGrid.setDataset(sets.ADOQuery_CRE200);
            payableGrid.setDataset(sets.ADOQuery_CAP100);
            const double flowGridsMs = timeMedian(repeat, flowYear);
            report("    same, with the grids' models attached", flowGridsMs, stockFlowMs, "2x");
            receivableGrid.setDataset(nullptr);
            payableGrid.setDataset(nullptr);
        }

        // The result statement over the default period.
        struct Part {
            const char *table;
            QString condition;
        };
        // One part per statement of the result report: receivables, miscellaneous receipts, each
        // expense class of payables, payments and cheques, and bank charges.
        QVector<Part> parts{{"CRE200", "((SITTIT = \"Aberto\") OR (SITTIT = \"Recebido\"))"},
                            {"TES310", "TIPMOV = \"Recebimento Diversos\""}};
        for (const QString &c : Schema::expenseClasses())
            parts.append(
                Part{"CAP100", QStringLiteral("CLAGAS = \"%1\" AND ((SITTIT = \"Aberto\") OR "
                                              "(SITTIT = \"Pago\"))")
                                   .arg(c)});
        // The trailing space inside the condition is part of the text and is passed through
        // unchanged.
        parts.append(Part{"TES310", "((TIPMOV = \"Pagamentos Diversos\") or (TIPMOV = \"Cheque "
                                    "Avulso\")) "});
        parts.append(Part{"TES310", "TIPMOV = \"Tarifas e Outros Débitos Financeiros\""});
        long resultRows = 0;
        // `resultRows` counts the rows of every part in the last run and labels the figure.
        const double resultMs = timeMedian(repeat, [&] {
            resultRows = 0;
            for (const Part &part : parts) {
                const bool movements = QLatin1String(part.table) == QLatin1String("TES310");
                // Movement parts use the movements search dataset. Title parts use the receivables
                // or payables dataset matching their table.
                QueryDataset &q = *(movements ? sets.ADOQuery_TES310_Pes
                                    : QLatin1String(part.table) == QLatin1String("CRE200")
                                        ? sets.ADOQuery_CRE200
                                        : sets.ADOQuery_CAP100);
                const QString date =
                    movements ? QStringLiteral("DATMOV") : QStringLiteral("DATVEN");
                q.close();
                q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 >= :Param1 AND %2 <= :Param2 "
                                        "AND %3")
                             .arg(QLatin1String(part.table), date, part.condition));
                // The dates span every generated row, so this is the whole period.
                q.setParamText(QStringLiteral("Param1"), QStringLiteral("01/01/1950"));
                q.setParamText(QStringLiteral("Param2"), QStringLiteral("01/01/2900"));
                ControlsDisabled quiet(q);
                q.open();
                const int columns = q.fieldCount();
                for (q.first(); !q.eof(); q.next(), ++resultRows)
                    for (int c = 0; c < columns; ++c)
                        q.fieldText(c);
                q.close();
            }
        });
        // The same conditions with ISO dates on the stock connection.
        const double stockResultMs = timeMedian(repeat, [&] {
            for (const Part &part : parts) {
                const bool movements = QLatin1String(part.table) == QLatin1String("TES310");
                QString condition = part.condition;
                // Double quotes become single quotes so the stock engine reads the values as
                // strings.
                condition.replace(QLatin1Char('"'), QLatin1Char('\''));
                const QByteArray sql =
                    QStringLiteral("SELECT * FROM %1 WHERE %2 >= '1950-01-01' AND %2 <= "
                                   "'2900-01-01' AND %3")
                        .arg(QLatin1String(part.table),
                             movements ? QStringLiteral("DATMOV") : QStringLiteral("DATVEN"),
                             condition)
                        .toUtf8();
                raw.run(sql.constData(), -1);
            }
        });
        report(qPrintable(
                   QStringLiteral("result statement, default period (%1 rows)").arg(resultRows)),
               resultMs, stockResultMs, "1 s");

        // Movements matched to the payables they settled, one year.
        QueryDataset matched(db);
        long matchedRows = 0;
        // Joins movements and payables on account and document number for 2024 and reads every
        // cell.
        const double matchedMs = timeMedian(repeat, [&] {
            matched.setSql(QStringLiteral(
                "SELECT * FROM TES310, CAP100 WHERE TES310.NUMCON = CAP100.NUMCON AND "
                "TES310.DOCLAN = CAP100.DOCLAN AND TES310.DATMOV >= :Param1 AND TES310.DATMOV <= "
                ":Param2"));
            matched.setParamText(QStringLiteral("Param1"), QStringLiteral("01/01/2024"));
            matched.setParamText(QStringLiteral("Param2"), QStringLiteral("31/12/2024"));
            walk(matched);
        });
        // Stock compares both join keys with NOCASE, and `matchedRows` labels the row.
        const double stockMatchedMs = timeMedian(repeat, [&] {
            matchedRows =
                raw.run("SELECT * FROM TES310, CAP100 WHERE TES310.NUMCON = CAP100.NUMCON "
                        "COLLATE NOCASE AND TES310.DOCLAN = CAP100.DOCLAN COLLATE NOCASE "
                        "AND TES310.DATMOV >= '2024-01-01' AND TES310.DATMOV <= "
                        "'2024-12-31'",
                        -1);
        });
        report(
            qPrintable(
                QStringLiteral("movements matched to payables, 2024 (%1 rows)").arg(matchedRows)),
            matchedMs, stockMatchedMs, "2x");

        // Locate by title number prefix, matching near the end of the table.
        TableDataset *cre = sets.ADOTable_CRE200;
        // The prefix comes from a receivable near the end of the table, as in the server run. Each
        // run starts the locate from the first row.
        cre->moveTo(cre->recordCount() - 10);
        QString prefix = cre->fieldText(QStringLiteral("NUMTIT"));
        prefix = prefix.left(int(prefix.indexOf(QLatin1Char('/'))) + 1);
        int foundAt = -1;
        // `foundAt` records the row reached by the last run, for the label.
        const double locateMs = timeMedian(repeat, [&] {
            cre->first();
            cre->locate(QStringLiteral("NUMTIT"), {prefix},
                        LocateOption::CaseInsensitive | LocateOption::PartialKey);
            foundAt = cre->recNo();
        });
        // The stock side finds every row with the prefix, with no ordering.
        const QByteArray plainLike =
            "SELECT rowid FROM CRE200 WHERE NUMTIT LIKE '" + prefix.toUtf8() + "%'";
        const double stockLocateMs = timeMedian(repeat, [&] { raw.run(plainLike); });
        report(qPrintable(QStringLiteral("locate NUMTIT '%1' (row %2)").arg(prefix).arg(foundAt)),
               locateMs, stockLocateMs, "2 ms");

        // The treasury page's locate of a movement by its three columns.
        TableDataset *mov = sets.ADOTable_TES310;
        // The key is read from near the end of the movements table. Each run starts the locate
        // from the first row.
        mov->moveTo(mov->recordCount() - 5);
        const QStringList key{mov->fieldText(QStringLiteral("NUMCON")),
                              mov->fieldText(QStringLiteral("DATMOV")),
                              mov->fieldText(QStringLiteral("DOCLAN"))};
        const double movLocateMs = timeMedian(repeat, [&] {
            mov->first();
            mov->locate(QStringLiteral("NUMCON;DATMOV;DOCLAN"), key,
                        LocateOption::CaseInsensitive | LocateOption::PartialKey);
        });
        // The date is converted from the display form to ISO, and the two text keys are compared
        // with NOCASE.
        const QByteArray stockMovLocate = "SELECT rowid FROM TES310 WHERE NUMCON = '" +
                                          key[0].toUtf8() + "' COLLATE NOCASE AND DATMOV = '" +
                                          Values::isoFromDate(*Values::parseDate(key[1])).toUtf8() +
                                          "' AND DOCLAN = '" + key[2].toUtf8() + "' COLLATE NOCASE";
        const double stockMovLocateMs = timeMedian(repeat, [&] { raw.run(stockMovLocate); });
        report("locate movement NUMCON;DATMOV;DOCLAN", movLocateMs, stockMovLocateMs, "2 ms");

        // Title search by a fragment of the party name, then reading its rows.
        const QString search = QStringLiteral(
            "SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND PES085.NOMEMP "
            "LIKE :Param1");
        const QString fragment = QStringLiteral("%silva%");
        QueryDataset *q = sets.ADOQuery_CRE200;
        int searchRows = 0;
        // true reads all rows with views quiet and closes. false reads the same rows with views
        // following and leaves the dataset open afterwards.
        auto searchAndRead = [&](bool forward) {
            return timeMedian(repeat, [&] {
                q->close();
                q->setSql(search);
                q->setParamText(QStringLiteral("Param1"), fragment);
                if (forward) {
                    searchRows = 0;
                    ControlsDisabled quiet(*q);
                    q->open();
                    const int columns = q->fieldCount();
                    for (q->first(); !q->eof(); q->next(), ++searchRows)
                        for (int c = 0; c < columns; ++c)
                            q->fieldText(c);
                    q->close();
                    return;
                }
                q->open();
                const int columns = q->fieldCount();
                for (q->first(); !q->eof(); q->next())
                    for (int c = 0; c < columns; ++c)
                        q->fieldText(c);
            });
        };
        const double searchMs = searchAndRead(true);
        const double searchGridMs = searchAndRead(false);
        // The stock engine's LIKE folds ASCII case only, and its join is given the
        // NOCASE comparison that the key index serves.
        const QByteArray stockSearch = "SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF="
                                       "PES085.CNPCPF COLLATE NOCASE AND PES085.NOMEMP LIKE "
                                       "'%silva%'";
        // Counted by the stock engine, whose LIKE folds only ASCII, so its count can differ from
        // ours. A difference is printed as a note below.
        long stockSearchRows = 0;
        const double stockSearchMs =
            timeMedian(repeat, [&] { stockSearchRows = raw.run(stockSearch.constData(), -1); });
        report(qPrintable(QStringLiteral("title search '%1', read its %2 rows")
                              .arg(fragment)
                              .arg(searchRows)),
               searchMs, stockSearchMs, "1.5x");
        report("    same, read through the grids' snapshot", searchGridMs, stockSearchMs, "");
        if (stockSearchRows != searchRows)
            std::printf("    note: the stock engine found %ld rows (its LIKE folds ASCII only)\n",
                        stockSearchRows);

        // A transfer: two movements written, the movements table refreshed and the
        // new row made current. Undone afterwards, so the file stays as generated.
        db.exec(QStringLiteral("BEGIN"));
        // Runs inside the transaction begun above. Each run writes a debit and a credit, refreshes
        // the movements table and moves to the new row.
        const double transferMs = timeMedian(repeat, [&] {
            QueryDataset &insert = *sets.ADOQuery_TES310;
            for (const char *side : {"Débito", "Crédito"}) {
                // The insert SQL is set again for each side before its nine values are bound by
                // position.
                insert.setSql(MainDatasets::movementInsertSql());
                const QStringList v{
                    "001", "31/12/2025", "TRF-BENCH",     "Transferências (Entre Contas)",
                    side,  "100,00",     "Transferência", "Não",
                    ""};
                // Values are bound as text in the form a user types, for example "31/12/2025" and
                // "100,00".
                for (int i = 0; i < v.size(); ++i)
                    insert.setParamText(i, v[i]);
                insert.execSql();
            }
            mov->refresh();
            mov->locate(QStringLiteral("NUMCON;DATMOV;DOCLAN"), {"001", "31/12/2025", "TRF-BENCH"},
                        LocateOption::CaseInsensitive);
        });
        // Undoes every run's movements at once. The refresh that follows drops them from the
        // table's snapshot as well.
        db.rollback();
        mov->refresh();
        // Stock: only reading the table's row identities in order, which a refresh
        // of the movements' snapshot must do.
        const double stockIdsMs =
            timeMedian(repeat, [&] { raw.run("SELECT rowid FROM TES310 ORDER BY rowid"); });
        row("transfer: refresh and land on the new row", ms(transferMs), "100 ms", ms(stockIdsMs),
            ratio(transferMs, stockIdsMs));

        // The stock engine's plans for the history and matched queries, printed after the figures.
        std::printf(
            "\nplans: history%s\n       matched%s\n",
            qPrintable(raw.plan(stockHistory.constData())),
            qPrintable(raw.plan("SELECT * FROM TES310, CAP100 WHERE TES310.NUMCON = "
                                "CAP100.NUMCON COLLATE NOCASE AND TES310.DOCLAN = "
                                "CAP100.DOCLAN COLLATE NOCASE AND TES310.DATMOV >= '2024-01-01' "
                                "AND TES310.DATMOV <= '2024-12-31'")));

        // (f) The worst search text for a backtracking LIKE: six runs and a last
        // letter that no name has, over 200 000 names.
        const int nameCount = 200000;
        // A pattern with five single-letter runs and a final letter, matched against 200 000
        // names.
        const char *worst = "SELECT count(*) FROM temp.bench_names WHERE name LIKE "
                            "'%a%a%a%a%a%z'";
        // The names go into a temporary table on the program's own connection, so its LIKE is
        // timed, and the data file itself is not touched.
        fillNames(SqliteEngine::handleOf(db), nameCount);
        sqlite3 *stock = nullptr;
        // The stock side is a separate in-memory database holding the same names from the same
        // seed.
        sqlite3_open(":memory:", &stock);
        fillNames(stock, nameCount);
        long worstRows = 0;
        const double worstMs =
            timeMedian(repeat, [&] { worstRows = countRows(SqliteEngine::handleOf(db), worst); });
        const double stockWorstMs = timeMedian(repeat, [&] { countRows(stock, worst); });
        sqlite3_close(stock);
        row(qPrintable(QStringLiteral("(f) LIKE '%a%a%a%a%a%z', %1 names (%2 rows)")
                           .arg(nameCount)
                           .arg(worstRows)),
            ms(worstMs), "100 ms", ms(stockWorstMs), ratio(worstMs, stockWorstMs));

        // After the work figures come the reports, the cash projection and the bank statement, in
        // that order, all on the same open file.
        benchReports(folder, sets, raw, repeat, sizes.titles >= 1000000);
        benchCashProjection(db, raw, repeat);
        benchBankStatement(path, repeat);
    } catch (const DbError &e) {
        // Any DbError ends the run with its message on standard error and status 1.
        std::fprintf(stderr, "vodiri_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
