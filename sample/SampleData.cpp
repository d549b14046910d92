/*
 * Builds a small print-shop database for trying the program, with every date placed relative to a
 * given day. A Business object writes rows in a fixed order: the company, the clients and
 * suppliers, three treasury accounts, the receivable and payable titles sorted by issue date, and
 * then the treasury movements sorted by date. A title that counts as settled also adds a Movement
 * to the list in m_movements. The bank fees and a two-sided transfer are added to that list before
 * any movement is written. Document numbers come from counters in Business, so their sequence
 * follows the order in which settled titles are written. create runs all of this in one
 * transaction on a new file and deletes the file on any exception. createOnServer passes the same
 * writing to Database::createServer, and runCommand chooses between the two from the command-line
 * argument.
 */
#include "sample/SampleData.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Money.h"
#include "db/SqlStatement.h"
#include "db/Vocabulary.h"
#include "registers/TaxId.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <utility>

namespace SampleData {

namespace {

using Row = QVector<std::pair<QString, QVariant>>;

// Builds a parameterised INSERT from the pairs, in their order: {{"A",1},{"B","x"}} into T gives
// "INSERT INTO T (A,B) VALUES (?,?)" with 1 and "x" bound. The table and column names go into the
// SQL text itself, so callers pass only this file's literal names.
void insert(Database &db, const QString &table, const Row &values)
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

// Dates are written as ISO text, e.g. 2026-12-01.
QVariant iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Money goes to the database as a double.
QVariant amount(Money m)
{
    return m.toDouble();
}

Money reais(double value)
{
    return Money::fromDouble(value);
}

// Amounts charged and paid are whole cents.
Money cents(Money m)
{
    // Rounds through double to the nearest cent: 23.604 becomes round(2360.4) = 2360, which is
    // 23.60.
    return Money::fromDouble(std::round(m.toDouble() * 100.0) / 100.0);
}

// Appends the two check digits computed from the base and masks the result, so the sample numbers
// pass the program's own check.
QString cnpj(const QString &base)
{
    return TaxId::masked(base + TaxId::cnpjCheckDigits(base));
}

QString cpf(const QString &base)
{
    return TaxId::masked(base + TaxId::cpfCheckDigits(base));
}

// One client or supplier. rate and fine feed the interest per day and the fine in writeTitle.
// usualValue sizes the receivables and is 0 for suppliers, where it is not read.
struct Party {
    QString type;
    QString number;
    QString name;
    QString cep;
    QString street;
    QString streetNumber;
    QString district;
    QString city;
    QString state;
    QString mail;
    QString phone;
    // Read as percent a month over 30 days: writeTitle charges value * rate / 3000 per day.
    double rate; // monthly interest, percent
    double fine; // percent
    QString contact;
    QString contactPhone;
    QString contactMail;
    QString work;      // what the titles of this party are for
    double usualValue; // of a receivable
};

// Compared with Party::type: a Física client pays into Cash, everyone else into Bank.
const QString Juridica = QStringLiteral("Jurídica");
const QString Fisica = QStringLiteral("Física");

// The order matters: receivables picks c[seq % 8], and the sixth and eighth entries (indices 5 and
// 7) are the two clients left behind with their latest titles.
QVector<Party> clients()
{
    return {
        {Juridica, cnpj("458219370001"), "Colégio Santa Clara Ltda", "13025-320",
         "Rua Coronel Quirino", "1450", "Cambuí", "Campinas", "SP",
         "financeiro@colegiosantaclara.com.br", "(19) 3254-7788", 2, 2, "Regina Tavares",
         "(19) 99712-4410", "regina@colegiosantaclara.com.br", "Apostilas e provas impressas",
         2480},
        {Juridica, cnpj("193846520001"), "Padaria Trigo de Ouro Ltda", "13270-010",
         "Avenida Dom Nery", "312", "Centro", "Valinhos", "SP", "contato@trigodeouro.com.br",
         "(19) 3871-2290", 2, 2, "Antônio Ribeiro", "(19) 98834-1120", "", "Sacos e etiquetas",
         640},
        {Fisica, cpf("284617395"), "Mariana Albuquerque Souza", "13087-460", "Rua Pompeia", "88",
         "Jardim Santa Genebra", "Campinas", "SP", "mariana.albuquerque@gmail.com",
         "(19) 99145-8832", 1, 2, "", "", "", "Convites e lembranças de casamento", 350},
        {Juridica, cnpj("307752140001"), "Clínica Odontológica Sorriso Pleno Ltda", "13010-111",
         "Rua Barão de Jaguara", "905", "Centro", "Campinas", "SP",
         "administracao@sorrisopleno.com.br", "(19) 3231-6650", 2, 2, "Dra. Luciana Mendes",
         "(19) 99630-2281", "luciana@sorrisopleno.com.br", "Receituários, fichas e cartões", 1180},
        {Juridica, cnpj("124598630001"), "Imobiliária Horizonte Ltda", "13170-020",
         "Rua Dom Pedro II", "1020", "Centro", "Sumaré", "SP", "contato@horizonteimoveis.com.br",
         "(19) 3873-4400", 2, 2, "Fábio Nogueira", "(19) 99288-7731",
         "fabio@horizonteimoveis.com.br", "Placas, folhetos e pastas", 1850},
        {Fisica, cpf("713920468"), "João Carlos Pereira", "13183-250", "Rua Tiradentes", "47",
         "Vila Real", "Hortolândia", "SP", "joaocarlos.pereira@hotmail.com", "(19) 98107-3345", 1,
         2, "", "", "", "Cartões de visita e carimbos", 220},
        // A company registered from July 2026 on gets a CNPJ with letters.
        {Juridica, cnpj("7KQ2MX8P0001"), "Academia Corpo em Movimento Ltda", "13092-150",
         "Avenida José de Souza Campos", "2210", "Nova Campinas", "Campinas", "SP",
         "contato@corpoemmovimento.com.br", "(19) 3294-1180", 2, 2, "Paula Cristina Rocha",
         "(19) 99521-6604", "paula@corpoemmovimento.com.br", "Banners e panfletos", 890},
        {Juridica, cnpj("365014870001"), "Restaurante Sabor da Terra Ltda", "13140-000",
         "Avenida José Paulino", "1780", "Centro", "Paulínia", "SP",
         "saboradaterra@restaurante.com.br", "(19) 3874-9912", 2, 2, "Marcos Vinícius Prado",
         "(19) 98744-2036", "", "Cardápios e comandas", 760},
    };
}

// Indexes the list from suppliers(), so it must follow that list's order, from Paper = 0 to
// Accountant = 4.
enum Supplier { Paper, Ink, Energy, Landlord, Accountant };

// The landlord and the accountant have rate and fine 0, so their titles get no interest or fine
// defaults.
QVector<Party> suppliers()
{
    return {
        {Juridica, cnpj("521730940001"), "Distribuidora de Papéis Paulista Ltda", "03105-000",
         "Rua da Mooca", "2455", "Mooca", "São Paulo", "SP", "vendas@papeispaulista.com.br",
         "(11) 2692-3310", 3, 2, "Sérgio Matos", "(11) 97420-5518", "sergio@papeispaulista.com.br",
         "Papel couché e offset", 0},
        {Juridica, cnpj("089146320001"), "Tintas e Insumos Gráficos Rio Claro Ltda", "13500-110",
         "Avenida 1", "980", "Centro", "Rio Claro", "SP", "pedidos@tintasrioclaro.com.br",
         "(19) 3524-7065", 3, 2, "Cláudia Fontes", "(19) 99810-4472", "", "Tintas offset e chapas",
         0},
        {Juridica, cnpj("167203580001"), "Energia Campinas Distribuidora S.A.", "13088-900",
         "Rodovia Campinas Mogi-Mirim", "1755", "Jardim Santana", "Campinas", "SP",
         "atendimento@energiacampinas.com.br", "0800 010 2570", 1, 2, "", "", "",
         "Conta de energia", 0},
        {Fisica, cpf("406158237"), "Roberto Antunes Lima", "13024-450", "Rua Maria Monteiro", "615",
         "Cambuí", "Campinas", "SP", "roberto.antunes.lima@uol.com.br", "(19) 99403-1876", 0, 0, "",
         "", "", "Aluguel do galpão", 0},
        {Juridica, cnpj("280375610001"), "Contabilidade Exata S/S Ltda", "13015-904",
         "Avenida Francisco Glicério", "1046", "Centro", "Campinas", "SP",
         "atendimento@contabilidadeexata.com.br", "(19) 3236-0412", 0, 0, "Helena Bastos",
         "(19) 99187-5520", "helena@contabilidadeexata.com.br", "Honorários contábeis", 0},
    };
}

struct Account {
    QString number;
    QString description;
    Money opening;
    QString note;
};

// Account numbers, used as NUMCON in the titles and movements. nextDocument compares against Cash
// to choose receipt numbers.
const QString Cash = QStringLiteral("CAIXA");
const QString Bank = QStringLiteral("BB-45123");
const QString CoopBank = QStringLiteral("SICREDI-98760");

// How a title was settled, as the user confirms it on the treasury page.
enum class Payment { OnTime, EarlyWithDiscount, Late, NotYet };

// party points into the vector passed to receivables or payables, so that vector must outlive
// writeTitle. In write() both are locals that live through the whole method.
struct Title {
    bool payable = false;
    QString number;
    const Party *party = nullptr;
    QDate issued;
    QDate due;
    Money value;
    QString expenseClass;
    int invoice = 0; // 0: none
    Payment payment = Payment::NotYet;
    // Used only for EarlyWithDiscount and Late.
    int days = 0; // early or late
    QString account;
    bool cheque = false;
};

struct Movement {
    QString account;
    QDate date;
    QString document;
    QString type;
    QString sign;
    Money value;
    QString history;
    // Only the credit half of a transfer sets this, which makes writeMovement write EMICHE as an
    // empty string instead of a null.
    bool transferCredit = false; // written by the transfer's insert
};

class Business
{
public:
    Business(Database &db, const QDate &today) : m_db(db), m_today(today) {}

    // Titles carry a party's CNPCPF and an account's NUMCON, so parties and accounts are written
    // first. Movements come last because writeTitle only collects them.
    void write()
    {
        const QVector<Party> c = clients();
        const QVector<Party> s = suppliers();
        writeCompany();
        for (const Party &p : c)
            writeParty(p);
        for (const Party &p : s)
            writeParty(p);
        // Accounts open on the first day of the month before the first title month. Example: with
        // a first month of 1 March, they open on 1 February, and the earliest receivable (due 5
        // March, issued 30 days earlier on 3 or 4 February) still falls after the opening.
        const QDate opened = firstMonth().addMonths(-1);
        writeAccount({Cash, "Caixa da loja", reais(800), "Troco e recebimentos em dinheiro"},
                     opened);
        writeAccount({Bank, "Banco do Brasil - conta corrente 45123-X", reais(15000),
                      "Agência 3342-1; recebimentos por PIX e débitos automáticos"},
                     opened);
        writeAccount({CoopBank, "Sicredi - conta corrente 98760-2", reais(6000),
                      "Talão de cheques para fornecedores"},
                     opened);

        QVector<Title> titles = receivables(c);
        titles += payables(s);
        // Titles are written in issue order, so the PIX, REC, DEB and CH counters rise with issue
        // date. The stable sort keeps receivables ahead of payables issued on the same day.
        std::stable_sort(titles.begin(), titles.end(),
                         [](const Title &a, const Title &b) { return a.issued < b.issued; });
        for (const Title &t : titles)
            writeTitle(t);

        addBankFees();
        addTransfer();
        // Stable, so movements with the same date keep the order they were added in. That keeps
        // the transfer's debit ahead of its credit.
        std::stable_sort(m_movements.begin(), m_movements.end(),
                         [](const Movement &a, const Movement &b) { return a.date < b.date; });
        for (const Movement &m : m_movements)
            writeMovement(m);
    }

private:
    // Six months: four gone by, the current one and the next.
    QDate firstMonth() const { return QDate(m_today.year(), m_today.month(), 1).addMonths(-4); }

    // Clamps the day to the month's length, e.g. 31 in April gives 30.
    static QDate day(const QDate &month, int d)
    {
        return QDate(month.year(), month.month(), std::min(d, month.daysInMonth()));
    }

    void writeCompany()
    {
        insert(m_db, "EMP001",
               {{"CNPCPF", cnpj("278451160001")},
                {"NOMEMP", "Gráfica Ponto Certo Ltda"},
                {"TIPEMP", Juridica},
                {"ENDEMP", "Rua Barão de Jaguara"},
                {"NUMEND", "1120"},
                {"CEPLOC", "13015-002"},
                {"BAIEND", "Centro"},
                {"CIDEND", "Campinas"},
                {"SIGUFS", "SP"},
                {"EMAEMP", "contato@graficapontocerto.com.br"},
                {"FONEMP", "(19) 3232-4410"},
                {"JURMES", 2.0},
                {"MULEMP", 2.0}});
    }

    void writeParty(const Party &p)
    {
        // Empty contact fields are passed as a null QVariant instead of an empty string. Every
        // other field is passed as it stands.
        const auto text = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        insert(m_db, "PES085",
               {{"TIPEMP", p.type},
                {"CNPCPF", p.number},
                {"NOMEMP", p.name},
                {"CEPLOC", p.cep},
                {"ENDEMP", p.street},
                {"NUMEND", p.streetNumber},
                {"BAIEND", p.district},
                {"CIDEND", p.city},
                {"SIGUFS", p.state},
                {"EMAEMP", p.mail},
                {"FONEMP", p.phone},
                {"JURMES", p.rate},
                {"MULEMP", p.fine},
                {"PESCT1", text(p.contact)},
                {"FONCT1", text(p.contactPhone)},
                {"EMACT1", text(p.contactMail)}});
    }

    void writeAccount(const Account &a, const QDate &opened)
    {
        insert(m_db, "TES300",
               {{"NUMCON", a.number},
                {"DESCON", a.description},
                {"DATABE", iso(opened)},
                {"SALINI", amount(a.opening)},
                {"OBSCON", a.note}});
    }

    // Six sales a month to the eight clients in turn; the client pays by PIX into the
    // bank, a person in cash at the counter.
    QVector<Title> receivables(const QVector<Party> &c)
    {
        // One due day per sale of the month. The spread multiplies the client's usual value,
        // chosen by (k + i) % 3 so that amounts vary from month to month.
        static const int days[] = {5, 10, 12, 18, 22, 27};
        static const double spread[] = {1.0, 1.15, 0.9};
        QVector<Title> out;
        // Invoice numbers run on across all months: 36 sales take NF1201/1 to NF1236/1.
        int invoice = 1201;
        int seq = 0;
        for (int k = 0; k < 6; ++k) {
            const QDate month = firstMonth().addMonths(k);
            // seq keeps counting across months, so the rotation over eight clients carries over.
            // Month 0 bills clients 0 to 5, and month 1 bills clients 6, 7, 0, 1, 2 and 3.
            for (int i = 0; i < 6; ++i, ++seq, ++invoice) {
                const Party &p = c[seq % c.size()];
                Title t;
                t.party = &p;
                t.invoice = invoice;
                t.number = QStringLiteral("NF%1/1").arg(invoice);
                t.due = day(month, days[i]);
                t.issued = t.due.addDays(-30);
                // Example: the first client (2480) at k = 0, i = 0 gets 2480 × 1.0 = 2480.00, and
                // the second (640) at i = 1 gets 640 × 1.15 = 736.00.
                t.value = cents(reais(p.usualValue * spread[(k + i) % 3]));
                t.account = p.type == Fisica ? Cash : Bank;
                // Most pay on the day; some early for a discount, some late with
                // interest and fine; two clients are behind with their latest.
                static const Payment habit[] = {Payment::OnTime,
                                                Payment::OnTime,
                                                Payment::Late,
                                                Payment::OnTime,
                                                Payment::EarlyWithDiscount,
                                                Payment::OnTime,
                                                Payment::OnTime};
                // A cycle of 7 against a rotation of 8 clients, so each client's habit shifts from
                // one month to the next. seq 2 and 9 are Late, seq 4 and 11 are early.
                t.payment = habit[seq % 7];
                // 4 days late or 3 days early. The value is not read for OnTime.
                t.days = t.payment == Payment::Late ? 4 : 3;
                // Example: today 2026-12-15 leaves clients 5 and 7 unpaid on every title due after
                // 2026-10-31. Future titles would stay open anyway, since writeTitle settles only
                // dates before today.
                const bool behind =
                    (seq % c.size() == 5 || seq % c.size() == 7) && t.due > m_today.addDays(-45);
                if (behind)
                    t.payment = Payment::NotYet;
                out << t;
            }
        }
        return out;
    }

    // Rent, energy and the accountant every month, paper most months, ink twice.
    QVector<Title> payables(const QVector<Party> &s)
    {
        QVector<Title> out;
        // Returns a pointer to the title just appended so the caller can change its payment. The
        // pointer must be used before the next add, because appending may move the vector's
        // storage.
        const auto add = [&](Supplier who, const QString &number, const QDate &due, double value,
                             const QString &expense, int invoice, const QString &account,
                             bool cheque) {
            Title t;
            t.payable = true;
            t.party = &s[who];
            t.number = number;
            t.due = due;
            t.issued = due.addDays(-12);
            t.value = cents(reais(value));
            t.expenseClass = expense;
            t.invoice = invoice;
            t.account = account;
            t.cheque = cheque;
            t.payment = Payment::OnTime;
            out << t;
            return &out.last();
        };
        const QString direct = ExpenseClass::OperatingCost;
        const QString fixed = ExpenseClass::FixedCosts;
        const QString admin = ExpenseClass::Administrative;
        static const double energy[] = {468.32, 512.90, 497.15, 431.08, 455.67, 489.24};
        // 0 means no paper bill that month (k = 1 and k = 4).
        static const double paper[] = {2840.00, 0, 3125.50, 2310.75, 0, 2975.00};
        for (int k = 0; k < 6; ++k) {
            const QDate month = firstMonth().addMonths(k);
            const QString ref = month.toString(QStringLiteral("MM/yyyy"));
            add(Landlord, "ALUGUEL " + ref, day(month, 10), 2800, fixed, 0, Bank, false);
            Title *bill =
                add(Energy, "ENERGIA " + ref, day(month, 15), energy[k], fixed, 0, Bank, false);
            // Paid 3 days late: 512.90 gets a fine of cents(10.258) = 10.26 and interest of
            // cents(512.90 / 3000 × 3) = 0.51, so 523.67 is confirmed.
            if (k == 1) {
                bill->payment = Payment::Late;
                bill->days = 3;
            }
            add(Accountant, "HONORÁRIOS " + ref, day(month, 20), 650, admin, 0, CoopBank, true);
            if (paper[k] > 0) {
                // The bill number is also its invoice number: 45120, 45194, 45231 and 45305 for k
                // = 0, 2, 3 and 5.
                const int nf = 45120 + 37 * k;
                add(Paper, QStringLiteral("NF %1").arg(nf), day(month, 25), paper[k], direct, nf,
                    Bank, false);
            }
            if (k == 1 || k == 4) {
                // 7732 in the second month and 7735 in the fifth, paid by cheque from the
                // cooperative account.
                const int nf = 7731 + k;
                add(Ink, QStringLiteral("NF %1").arg(nf), day(month, 8), 980, direct, nf, CoopBank,
                    true);
            }
        }
        return out;
    }

    // Writes one title to CAP100 for a payable or CRE200 for a receivable. Past settled titles
    // also get their settlement columns and add the movement that settled them.
    void writeTitle(const Title &t)
    {
        const Party &p = *t.party;
        const Money value = t.value;
        // The defaults the title page fills in: interest per day and fine from the
        // party's rates, the extended due date from the due date.
        const double perDay = value.toDouble() * (p.rate / 3000.0);
        // Example: 2% of 2480 is 49.60.
        const Money fine = cents(value.times(p.fine / 100.0));
        Row row = {{"NUMTIT", t.number},      {"CNPCPF", p.number},
                   {"DATEMI", iso(t.issued)}, {"VLRTIT", amount(value)},
                   {"DATVEN", iso(t.due)},    {"DATPRO", iso(t.due)},
                   {"JURDIA", perDay},        {"VLRMUL", amount(fine)},
                   {"OBSTIT", p.work},        {"TIPTIT", QString(TitleType::Real)}};
        if (t.payable)
            row += Row{{"CLAGAS", t.expenseClass}};
        // Rent, energy and accountant titles have invoice 0 and get no invoice columns.
        if (t.invoice)
            row += Row{{"DATMOV", iso(t.issued)}, {"NUMNFE", t.invoice}, {"NUMPAR", 1}};

        // On time means paid on the due date at face value. Early means 3 days before with 3% off:
        // 2480 − 74.40 = 2405.60. Late by 4 days on 2480 gives 2480 + 49.60 + cents(6.6133) =
        // 2536.21.
        QDate paid = t.due;
        Money confirmed = value;
        if (t.payment == Payment::EarlyWithDiscount) {
            paid = t.due.addDays(-t.days);
            confirmed = value - cents(value.times(0.03));
        } else if (t.payment == Payment::Late) {
            paid = t.due.addDays(t.days);
            confirmed = value + fine + cents(Money::fromDouble(perDay * t.days));
        }
        // Only payments dated strictly before today count. Anything else stays Open, with no
        // settlement columns and no movement.
        const bool settled = t.payment != Payment::NotYet && paid < m_today;
        const QString paidColumn = t.payable ? QStringLiteral("VLRPAG") : QStringLiteral("VLRREC");
        if (!settled) {
            row += Row{{"SITTIT", QString(Situation::Open)}};
            insert(m_db, t.payable ? "CAP100" : "CRE200", row);
            return;
        }

        // The settlement's own arithmetic: what was paid beyond the total is
        // interest, what fell short of it is abatement.
        Money interest;
        Money abatement;
        // interest and abatement start at zero, so the difference is confirmed − (value + fine).
        // In the late example it is 6.61 of interest; in the early one it is −74.40, so the
        // abatement is 74.40; on time it is 0.
        const Money difference = confirmed - (value + interest + fine - abatement);
        if (difference > Money())
            interest += difference;
        else if (difference < Money())
            abatement = -difference;

        // Called only for settled titles, so the counters number only those.
        const QString document = nextDocument(t);
        row += Row{{"SITTIT", QString(t.payable ? Situation::Paid : Situation::Received)},
                   {"VLRJUR", amount(interest)},
                   {"VLRABT", amount(abatement)},
                   {"DATBAI", iso(paid)},
                   {paidColumn, amount(confirmed)},
                   {"NUMCON", t.account},
                   {"DOCLAN", document}};
        insert(m_db, t.payable ? "CAP100" : "CRE200", row);

        // Type, sign and history are filled in below, and transferCredit stays false.
        Movement m{t.account, paid, document, {}, {}, confirmed, {}};
        if (t.payable) {
            m.type = t.cheque ? MovementType::PayableByCheque : MovementType::PayableByDebit;
            m.sign = Sign::Debit;
            m.history = QStringLiteral("Pagamentos Título do ") + t.number +
                        (t.cheque ? QStringLiteral(" Com Cheque") : QStringLiteral(" Com Débito"));
        } else {
            m.type = MovementType::Receivable;
            m.sign = Sign::Credit;
            m.history = QStringLiteral("Recebimento do Título ") + t.number;
        }
        m_movements << m;
    }

    // Example of the first numbers: cheques start at 101 (CH-000101), and debits, cash receipts
    // and PIX start at DEB-0001, REC-0001 and PIX-0001. Any payable not paid by cheque counts as a
    // debit, whatever its account.
    QString nextDocument(const Title &t)
    {
        if (t.payable && t.cheque)
            return QStringLiteral("CH-%1").arg(++m_cheques + 100, 6, 10, QLatin1Char('0'));
        if (t.payable)
            return QStringLiteral("DEB-%1").arg(++m_debits, 4, 10, QLatin1Char('0'));
        if (t.account == Cash)
            return QStringLiteral("REC-%1").arg(++m_receipts, 4, 10, QLatin1Char('0'));
        return QStringLiteral("PIX-%1").arg(++m_pix, 4, 10, QLatin1Char('0'));
    }

    void addBankFees()
    {
        for (int k = 0; k < 6; ++k) {
            const QDate date = day(firstMonth().addMonths(k), 28);
            // Example: today 2026-12-15 charges 28 August to 28 November, then stops at 28
            // December.
            if (date >= m_today)
                break;
            m_movements << Movement{Bank,
                                    date,
                                    QStringLiteral("TAR-") + date.toString("MMyyyy"),
                                    MovementType::BankCharges,
                                    Sign::Debit,
                                    reais(39.90),
                                    "Tarifas Bancária: pacote de serviços do mês"};
        }
    }

    // Money for the cheques of the cooperative account: a debit in the bank and the
    // matching credit, as the treasury page books a transfer.
    void addTransfer()
    {
        // Dated 35 days back, so in writeMovement both halves are old enough to be marked
        // reconciled.
        const QDate date = m_today.addDays(-35);
        const QString document = QStringLiteral("TRF-0001");
        const QString type = MovementType::Transfer;
        const Money value = reais(2000);
        m_movements << Movement{Bank,
                                date,
                                document,
                                type,
                                Sign::Debit,
                                value,
                                "Transferências entre contas, Conta Destino:" + CoopBank};
        // Same date, document and value as the debit; the flag sets EMICHE on this half only.
        m_movements << Movement{CoopBank,
                                date,
                                document,
                                type,
                                Sign::Credit,
                                value,
                                "Transferências entre contas, Conta Crédito:" + Bank,
                                true};
    }

    void writeMovement(const Movement &m)
    {
        // Older bank movements have been checked against the statement already.
        const bool reconciled = m.account != Cash && m.date < m_today.addDays(-15);
        insert(m_db, "TES310",
               {{"NUMCON", m.account},
                {"DATMOV", iso(m.date)},
                {"DOCLAN", m.document},
                {"TIPMOV", m.type},
                {"CREDEB", m.sign},
                {"VLRMOV", amount(m.value)},
                {"HISMOV", m.history},
                {"CONMOV", QString(reconciled ? Reconciled::Yes : Reconciled::No)},
                {"EMICHE", m.transferCredit ? QVariant(QString("")) : QVariant()}});
    }

    // A reference: the Business must not outlive the Database it writes to.
    Database &m_db;
    QDate m_today;
    QVector<Movement> m_movements;
    // Document counters. Each starts at 0 and is pre-incremented, so the first number issued is 1.
    int m_cheques = 0;
    int m_debits = 0;
    int m_receipts = 0;
    int m_pix = 0;
};

} // namespace

void create(const QString &folder, const QDate &today)
{
    // mkpath also makes missing parents and succeeds on a folder that already exists.
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                          .arg(QDir::toNativeSeparators(folder)));
    const QString path = QDir(folder).absoluteFilePath(Database::fileName());
    Database db;
    // Called before the try, so a failure inside create itself never reaches the catch that
    // deletes the file at path.
    db.create(path);
    try {
        // All inserts form one transaction, so a failure leaves nothing half written. The database
        // is closed before the file is removed so it is no longer held open, and the bare throw
        // passes the original exception on unchanged.
        db.beginImmediate();
        Business(db, today).write();
        db.commit();
    } catch (...) {
        db.rollback();
        db.close();
        QFile::remove(path);
        throw;
    }
}

void createOnServer(const QString &connection, const QDate &today)
{
    Database db;
    // The writing is handed over as a callback and is run by createServer.
    db.createServer(connection, [&] { Business(db, today).write(); });
}

int runCommand(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Exactly one argument after the option is accepted, and it must not be empty. The option
    // itself is not checked here. Exit code 2 means usage, 1 means a DbError, and 0 means success.
    // Other exceptions are not caught here.
    if (args.size() != 3 || args[2].isEmpty()) {
        err << "Uso: VODIri2 --exemplo PASTA\n"
               "Cria a PASTA com um VODIri2.mdb de uma pequena empresa de exemplo.\n"
               "       VODIri2 --exemplo CONEXAO\n"
               "Cria a mesma empresa num banco vazio de um servidor PostgreSQL (CONEXAO como "
               "\"postgresql://servidor/vodiri\" ou \"host=servidor dbname=vodiri\").\n";
        return 2;
    }
    if (Database::isServerConnection(args[2])) {
        try {
            createOnServer(args[2]);
        } catch (const DbError &e) {
            err << e.message() << '\n';
            return 1;
        }
        out << QStringLiteral("Dados de exemplo criados no servidor.\n"
                              "Para experimentar, ponha a conexão num arquivo %1 de uma pasta e "
                              "inicie o programa nela.\n")
                   .arg(Database::connectionFileName());
        return 0;
    }
    // Made absolute and native before use, so the printed cd command works from any directory.
    const QString folder = QDir::toNativeSeparators(QDir(args[2]).absolutePath());
    try {
        create(folder);
    } catch (const DbError &e) {
        err << e.message() << '\n';
        return 1;
    }
    out << QStringLiteral("Dados de exemplo criados em \"%1\".\n"
                          "Para experimentar, inicie o programa nessa pasta:\n"
                          "  cd \"%1\" && VODIri2\n")
               .arg(folder);
    return 0;
}

} // namespace SampleData
