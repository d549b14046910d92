/*
 * Matches the lines of a bank statement with the books and writes the result. The constructor
 * loads, per bank account, the remembered books account and the line keys already imported.
 * chooseAccounts asks for the accounts still missing, and propose gives each line a Choice:
 * balance, imported, entered movement, title settlement, transfer pair or new movement. choices,
 * choose, chooseTitle and setChecked let the user change lines while keeping each movement and
 * title held by one line at most, and both halves of a transfer together. import writes every
 * checked line in one immediate transaction and rolls all of it back on any error.
 */
#include "bank/Reconciliation.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/MainDatasets.h"
#include "db/SchemaKeys.h"
#include "db/SettlementHistory.h"
#include "db/SqlStatement.h"
#include "db/TextFold.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "treasury/MovementTransfer.h"
#include "treasury/MovementTypes.h"
#include "treasury/TitleSettlement.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Largest gap in days allowed between a line and an entered movement, a title's due date, or the
// other half of a transfer.
constexpr int movementDays = 3;
constexpr int titleDays = 10;
constexpr int transferDays = 3;

QString caption()
{
    return QStringLiteral("Importar extrato (OFX)");
}

// The ledger holds one row per imported line, keyed by bank account and line key. Each bank
// account also has one row with an empty FITID that remembers its books account.
QString ledger()
{
    return QLatin1String(Schema::bankLinesTable);
}

QString iso(const QDate &date)
{
    return Values::isoFromDate(date);
}

QDate dateOf(const QVariant &value)
{
    // A null or unparsable value gives an invalid QDate.
    return Values::dateFromIso(value.toString()).value_or(QDate());
}

Money moneyOf(const QVariant &value)
{
    // A null column counts as zero.
    return value.isNull() ? Money() : Money::fromDouble(value.toDouble());
}

qint64 daysApart(const QDate &a, const QDate &b)
{
    return std::abs(a.daysTo(b));
}

QString shortText(const QString &text, int length)
{
    const QString t = text.simplified();
    // For example, a 50-character text with length 40 becomes its first 39 characters plus an
    // ellipsis, 40 in all.
    return t.size() <= length ? t : t.left(length - 1) + QChar(0x2026);
}

// Letters and digits only, folded: the tax number's mask and the bank's spacing aside.
QString compact(const QString &text)
{
    QString out = TextFold::folded(text);
    out.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    return out;
}

QString titleKey(TitleKind kind, const QString &number)
{
    // The table name keeps a receivable and a payable with the same number apart. The number is
    // trimmed and folded, so spacing and folding differences do not split one title in two.
    return TitleKinds::tableName(kind) + QLatin1Char(':') + TextFold::folded(number.trimmed());
}

} // namespace

Reconciliation::Reconciliation(MainDatasets &data, BankStatement statement)
    : m_data(data), m_statement(std::move(statement))
{
    // m_accounts and m_imported are indexed like m_statement.accounts.
    const int accounts = int(m_statement.accounts.size());
    m_accounts.resize(accounts);
    m_imported.resize(accounts);
    Database &db = m_data.database();
    for (int a = 0; a < accounts; ++a) {
        const QString key = m_statement.accounts[a].key;
        for (const auto &row : db.select(QStringLiteral("SELECT FITID, NUMCON FROM %1 WHERE "
                                                        "CONTA_BANCO = ?1")
                                             .arg(ledger()),
                                         {key})) {
            // The empty-FITID row gives the remembered books account. Every other row's FITID
            // column holds a line key, as write stores it.
            const QString fitid = row.value(0).toString();
            if (fitid.isEmpty())
                m_accounts[a] = row.value(1).toString();
            else
                m_imported[a].insert(fitid);
        }
    }
    // A remembered account that was removed from the register since is asked again.
    for (QString &account : m_accounts)
        if (!account.isEmpty() &&
            db.select(QStringLiteral("SELECT 1 FROM TES300 WHERE %1")
                          .arg(db.dialect().joinEquals(QStringLiteral("NUMCON"),
                                                       db.dialect().param(1, ColumnKind::Text))),
                      {account})
                .isEmpty())
            account.clear();
    // m_partner at -1 means the line has no transfer half.
    m_choices.resize(lineCount());
    m_checked.fill(false, lineCount());
    m_partner.fill(-1, lineCount());
}

bool Reconciliation::chooseAccounts()
{
    // A bank account needs a books account only while it holds a line that is neither a balance
    // nor already imported.
    QVector<bool> needed(m_statement.accounts.size(), false);
    for (const BankLine &l : m_statement.lines)
        if (!l.balance && !m_imported[l.account].contains(l.key))
            needed[l.account] = true;
    QStringList numbers;
    QStringList items;
    const Dialect &d = m_data.database().dialect();
    // The registered books accounts with a number, kept as two parallel lists: the numbers and the
    // texts offered.
    for (const auto &row : m_data.database().select(
             QStringLiteral("SELECT NUMCON, DESCON FROM TES300 WHERE NUMCON IS NOT NULL AND "
                            "NUMCON <> '' ORDER BY %1")
                 .arg(d.joinOperand(QStringLiteral("NUMCON"))))) {
        numbers << row.value(0).toString();
        items << QStringLiteral("%1 - %2").arg(row.value(0).toString(), row.value(1).toString());
    }
    Dialogs &dialogs = Dialogs::instance();
    for (int a = 0; a < m_statement.accounts.size(); ++a) {
        // Accounts already remembered or set are not asked again.
        if (!needed[a] || !m_accounts[a].isEmpty())
            continue;
        if (numbers.isEmpty())
            throw UserError(QStringLiteral("Nenhuma conta está cadastrada. Cadastre a conta do "
                                           "banco na tela Contas antes de importar o extrato. "
                                           "Nada foi gravado."));
        const BankAccount &bank = m_statement.accounts[a];
        // Asks until an account is accepted. Cancelling returns false and keeps the accounts
        // chosen so far.
        for (int index = 0;;) {
            if (!dialogs.askItem(caption(),
                                 QStringLiteral("Em qual conta do cadastro entram os lançamentos "
                                                "do %1? A resposta fica guardada para os "
                                                "próximos extratos desta conta.")
                                     .arg(bank.label),
                                 items, index))
                return false;
            // An index outside the list gives an empty number.
            const QString chosen = numbers.value(index);
            // A second bank account in the same account of the books is most likely a
            // slip of the hand.
            const auto other = m_data.database().select(
                QStringLiteral("SELECT CONTA_BANCO FROM %1 WHERE FITID = '' AND %2 AND "
                               "CONTA_BANCO <> %3 LIMIT 1")
                    .arg(ledger(),
                         d.joinEquals(QStringLiteral("NUMCON"), d.param(1, ColumnKind::Text)),
                         d.param(2, ColumnKind::Text)),
                {chosen, bank.key});
            // Accepted at once when no other bank account is remembered for this books account.
            // Otherwise the user must confirm.
            if (other.isEmpty() ||
                dialogs.askYesNo(caption(),
                                 QStringLiteral("A conta %1 já recebe os extratos de outra conta "
                                                "do banco (%2). Lançar também os do %3 nela?")
                                     .arg(chosen, other.first().value(0).toString(), bank.label))) {
                m_accounts[a] = chosen;
                break;
            }
        }
    }
    return true;
}

// No check is made: an empty account leaves the lines of that bank account to fail in import.
void Reconciliation::setAccount(int bankAccount, const QString &account)
{
    m_accounts[bankAccount] = account;
}

bool Reconciliation::isImportable(int i) const
{
    const Kind kind = m_choices[i].kind;
    // Only Imported and Balance lines are never written or offered other choices.
    return kind != Kind::Imported && kind != Kind::Balance;
}

TitleKind Reconciliation::kindOf(int i) const
{
    // A zero amount counts as Payable.
    return line(i).amount > Money() ? TitleKind::Receivable : TitleKind::Payable;
}

QString Reconciliation::lineLabel(int i) const
{
    const BankLine &l = line(i);
    return QStringLiteral("%1 \"%2\" (FITID %3)")
        .arg(Values::formatDate(l.date), shortText(l.description(), 40),
             l.fitid.isEmpty() ? QStringLiteral("vazio") : l.fitid);
}

// Splits the folded text into words. A word must equal one of the list as a whole, so a word that
// only starts with one of them does not count.
bool Reconciliation::isFee(const QString &description)
{
    static const QSet<QString> words = {"tarifa",  "tarifas",  "tar",      "iof",   "juros",
                                        "encargo", "encargos", "anuidade", "cesta", "mora"};
    const QStringList parts =
        TextFold::folded(description)
            .split(QRegularExpression(QStringLiteral("[^a-z0-9]+")), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(),
                       [](const QString &w) { return words.contains(w); });
}

QString Reconciliation::newMovementType(const BankLine &line)
{
    // A credit is always a receipt. A debit is a fee when isFee finds a fee word, and a payment
    // otherwise.
    if (line.amount > Money())
        return QStringLiteral("Recebimento Diversos");
    if (isFee(line.description()))
        return QStringLiteral("Tarifas e Outros Débitos Financeiros");
    return QStringLiteral("Pagamentos Diversos");
}

void Reconciliation::loadCandidates()
{
    // Cleared so that propose can run again without doubling the candidates.
    m_movements.clear();
    m_titles.clear();
    m_movementsByAmount.clear();
    m_titlesByAmount.clear();
    Database &db = m_data.database();

    // Each account's movements over its lines' dates, with the window on both sides.
    for (int a = 0; a < m_statement.accounts.size(); ++a) {
        if (m_accounts[a].isEmpty())
            continue;
        QDate first, last;
        // The date span covers all non-balance lines of the account, imported ones included.
        for (const BankLine &l : m_statement.lines)
            if (l.account == a && !l.balance) {
                first = first.isValid() ? std::min(first, l.date) : l.date;
                last = last.isValid() ? std::max(last, l.date) : l.date;
            }
        if (!first.isValid())
            continue;
        const Dialect &d = db.dialect();
        // Only movements not yet reconciled in this books account count, within the span widened
        // by movementDays on both sides.
        SqlStatement st(
            db, QStringLiteral("SELECT rowid, DATMOV, CREDEB, VLRMOV, DOCLAN, HISMOV "
                               "FROM TES310 WHERE %1 AND DATMOV BETWEEN %2 AND %3 AND "
                               "COALESCE(CONMOV, '') <> 'Sim' ORDER BY DATMOV, rowid")
                    .arg(d.joinEquals(QStringLiteral("NUMCON"), d.param(1, ColumnKind::Text)),
                         d.param(2, ColumnKind::Date), d.param(3, ColumnKind::Date)));
        st.bindAll(
            {m_accounts[a], iso(first.addDays(-movementDays)), iso(last.addDays(movementDays))});
        while (st.step()) {
            const QString sign = st.value(2).toString();
            // Rows whose CREDEB is neither credit nor debit can never match a line.
            if (sign != MovementTypes::credit() && sign != MovementTypes::debit())
                continue;
            Movement m{st.int64(0),
                       a,
                       sign == MovementTypes::credit(),
                       moneyOf(st.value(3)),
                       dateOf(st.value(1)),
                       st.value(4).toString(),
                       st.value(5).toString()};
            // Key a*2 + credit: account 1's credits use 3 and its debits use 2, each paired with
            // the amount's units.
            m_movementsByAmount[{a * 2 + int(m.credit), m.amount.units()}].append(
                int(m_movements.size()));
            m_movements.append(m);
        }
    }

    // The open titles of each kind due around the lines of its sign.
    for (const TitleKind kind : {TitleKind::Receivable, TitleKind::Payable}) {
        // The span covers only importable lines of this kind whose account has a books account.
        QDate first, last;
        for (int i = 0; i < lineCount(); ++i)
            if (isImportable(i) && kindOf(i) == kind && !m_accounts[line(i).account].isEmpty()) {
                first = first.isValid() ? std::min(first, line(i).date) : line(i).date;
                last = last.isValid() ? std::max(last, line(i).date) : line(i).date;
            }
        if (!first.isValid())
            continue;
        const Dialect &d = db.dialect();
        // The amount compared is T.VLRTIT + VLRJUR + VLRMUL - VLRABT. The party's name comes from
        // PES085 through the tax number.
        SqlStatement st(
            db, QStringLiteral("SELECT T.NUMTIT, T.DATVEN, T.VLRTIT, T.VLRJUR, "
                               "T.VLRMUL, T.VLRABT, T.CNPCPF, (SELECT P.NOMEMP FROM "
                               "PES085 P WHERE %2 LIMIT 1) FROM %1 T WHERE T.SITTIT = "
                               "'Aberto' AND T.DATVEN BETWEEN %3 AND %4 ORDER BY "
                               "T.DATVEN, T.rowid")
                    .arg(TitleKinds::tableName(kind),
                         d.joinEquals(QStringLiteral("P.CNPCPF"), QStringLiteral("T.CNPCPF")),
                         d.param(1, ColumnKind::Date), d.param(2, ColumnKind::Date)));
        st.bindAll({iso(first.addDays(-titleDays)), iso(last.addDays(titleDays))});
        while (st.step()) {
            Title t{kind,
                    st.value(0).toString(),
                    dateOf(st.value(1)),
                    moneyOf(st.value(2)) + moneyOf(st.value(3)) + moneyOf(st.value(4)) -
                        moneyOf(st.value(5)),
                    st.value(7).toString(),
                    st.value(6).toString()};
            // Choices name titles by number, so a title without one cannot be chosen.
            if (t.number.isEmpty())
                continue;
            m_titlesByAmount[{int(kind), t.amount.units()}].append(int(m_titles.size()));
            m_titles.append(t);
        }
    }
}

// Movements of the line's account and direction with the same positive amount, at most
// movementDays away, nearest first. For a line on the 10th, a movement on the 11th comes before
// one on the 8th. Ties keep DATMOV, rowid order.
QVector<int> Reconciliation::movementsFor(int i) const
{
    const BankLine &l = line(i);
    const bool credit = l.amount > Money();
    const Money amount = credit ? l.amount : -l.amount;
    QVector<int> out;
    for (int m : m_movementsByAmount.value({l.account * 2 + int(credit), amount.units()}))
        if (daysApart(m_movements[m].date, l.date) <= movementDays)
            out << m;
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        return daysApart(m_movements[a].date, l.date) < daysApart(m_movements[b].date, l.date);
    });
    return out;
}

// Titles of the line's kind with its positive amount, due at most titleDays away. They are sorted
// by partyScore, highest first, then by nearness of the due date.
QVector<int> Reconciliation::titlesFor(int i) const
{
    const BankLine &l = line(i);
    const TitleKind kind = kindOf(i);
    const Money amount = l.amount > Money() ? l.amount : -l.amount;
    QVector<int> out;
    for (int t : m_titlesByAmount.value({int(kind), amount.units()}))
        if (daysApart(m_titles[t].due, l.date) <= titleDays)
            out << t;
    const QString description = l.description();
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const int sa = partyScore(m_titles[a], description);
        const int sb = partyScore(m_titles[b], description);
        if (sa != sb)
            return sa > sb;
        return daysApart(m_titles[a].due, l.date) < daysApart(m_titles[b].due, l.date);
    });
    return out;
}

// Returns 2 when a tax number of 11 or more characters appears in the compacted description.
// Returns 1 when the party's first two words appear there, joined: "Alfa Beta Comercio" looks for
// "alfabeta". Returns 0 otherwise.
int Reconciliation::partyScore(const Title &title, const QString &description) const
{
    const QString text = compact(description);
    const QString taxId = compact(SchemaKeys::withoutMask(title.taxId));
    if (taxId.size() >= 11 && text.contains(taxId))
        return 2;
    // Banks cut long names: the first two words are enough.
    const QStringList words =
        TextFold::folded(title.party)
            .split(QRegularExpression(QStringLiteral("[^a-z0-9]+")), Qt::SkipEmptyParts);
    const QString name = compact(words.mid(0, 2).join(QString()));
    // A joined name under 4 characters matches too easily to count.
    if (name.size() >= 4 && text.contains(name))
        return 1;
    return 0;
}

Reconciliation::Choice Reconciliation::movementChoice(int movement) const
{
    const Movement &m = m_movements[movement];
    Choice c;
    c.kind = Kind::AlreadyEntered;
    // The table's rowid, which write later marks reconciled.
    c.movement = m.row;
    c.text = QStringLiteral("Já lançado: %1 %2 %3")
                 .arg(Values::formatDate(m.date), m.document, shortText(m.history, 40))
                 .simplified();
    return c;
}

Reconciliation::Choice Reconciliation::titleChoice(const Title &title) const
{
    Choice c;
    c.kind = Kind::Settlement;
    c.title = title.number;
    c.text = QStringLiteral("Baixa de título: %1 - %2 - venc. %3")
                 .arg(title.number, shortText(title.party, 30), Values::formatDate(title.due));
    return c;
}

Reconciliation::Choice Reconciliation::newMovementChoice(int i) const
{
    Choice c;
    c.kind = Kind::NewMovement;
    c.type = newMovementType(line(i));
    c.text = QStringLiteral("Novo movimento: ") + c.type;
    return c;
}

Reconciliation::Choice Reconciliation::transferChoice(int i, int partner) const
{
    Choice c;
    c.kind = Kind::Transfer;
    c.partner = partner;
    c.text =
        QStringLiteral("Transferência %1 a conta %2 (linha de %3)")
            .arg(line(i).amount > Money() ? QStringLiteral("vinda da") : QStringLiteral("para"),
                 m_accounts[line(partner).account], Values::formatDate(line(partner).date));
    return c;
}

// Sets the base choice of every line, then refines open lines in passes. Each pass sees only lines
// left as new movements by the one before: entered movements, then titles, then transfers.
void Reconciliation::propose()
{
    const int n = lineCount();
    m_partner.fill(-1, n);
    // A key met twice in the statement, for example the same file imported twice, marks the later
    // line Imported, so it is written once.
    QVector<QSet<QString>> seen(m_statement.accounts.size());
    for (int i = 0; i < n; ++i) {
        const BankLine &l = line(i);
        Choice c;
        if (l.balance) {
            c.kind = Kind::Balance;
            c.text = QStringLiteral("Saldo: não é um movimento, não é importado");
        } else if (m_imported[l.account].contains(l.key) || seen[l.account].contains(l.key)) {
            c.kind = Kind::Imported;
            c.text = alreadyImportedText();
        } else {
            c = newMovementChoice(i);
        }
        seen[l.account].insert(l.key);
        m_choices[i] = c;
        // Every importable line starts checked.
        m_checked[i] = isImportable(i);
    }
    // Run after the base choices, because loadCandidates looks at isImportable.
    loadCandidates();

    QSet<int> takenMovements;
    QSet<int> takenTitles;
    // Open means still a new movement whose bank account has a books account. A line matched in
    // one pass is closed to the later ones.
    auto open = [&](int i) {
        return isImportable(i) && m_choices[i].kind == Kind::NewMovement &&
               !m_accounts[line(i).account].isEmpty();
    };
    // A movement already entered is the surest match.
    for (int i = 0; i < n; ++i) {
        if (!open(i))
            continue;
        // Takes the nearest movement no earlier line has taken.
        for (int m : movementsFor(i))
            if (!takenMovements.contains(m)) {
                takenMovements.insert(m);
                m_choices[i] = movementChoice(m);
                break;
            }
    }
    // Titles: first the lines that name the title's party, then the others.
    for (const bool named : {true, false})
        for (int i = 0; i < n; ++i) {
            if (!open(i))
                continue;
            const QString description = line(i).description();
            for (int t : titlesFor(i)) {
                if (takenTitles.contains(t))
                    continue;
                if (named && partyScore(m_titles[t], description) == 0)
                    break; // the best left names nobody
                takenTitles.insert(t);
                m_choices[i] = titleChoice(m_titles[t]);
                break;
            }
        }
    // Both halves of a transfer between the user's own accounts.
    QHash<qint64, QVector<int>> credits;
    // Credits are indexed by their amount's units.
    for (int j = 0; j < n; ++j)
        if (open(j) && line(j).amount > Money())
            credits[line(j).amount.units()].append(j);
    for (int i = 0; i < n; ++i) {
        // Only non-fee debits look for the credit half of a transfer.
        if (!open(i) || line(i).amount >= Money() || isFee(line(i).description()))
            continue;
        int best = -1;
        // A candidate credit has the same amount, is unpaired, lies within transferDays and sits
        // in a different books account. The nearest wins, and on equal distance the earlier credit
        // is kept.
        for (int j : credits.value((-line(i).amount).units())) {
            if (m_partner[j] >= 0 || daysApart(line(j).date, line(i).date) > transferDays ||
                TextFold::compare(m_accounts[line(j).account], m_accounts[line(i).account]) == 0)
                continue;
            if (best < 0 ||
                daysApart(line(j).date, line(i).date) < daysApart(line(best).date, line(i).date))
                best = j;
        }
        if (best >= 0) {
            // Both halves point at each other, which choices and choose rely on.
            m_partner[i] = best;
            m_partner[best] = i;
            m_choices[i] = transferChoice(i, best);
            m_choices[best] = transferChoice(best, i);
        }
    }
}

// A linear scan for the line, other than except, that holds this movement; -1 when none does.
int Reconciliation::holderOfMovement(qint64 row, int except) const
{
    for (int i = 0; i < lineCount(); ++i)
        if (i != except && m_choices[i].kind == Kind::AlreadyEntered &&
            m_choices[i].movement == row)
            return i;
    return -1;
}

// Compares through titleKey with each holder's own kind, so a receivable never blocks a payable of
// the same number.
int Reconciliation::holderOfTitle(TitleKind kind, const QString &number, int except) const
{
    const QString key = titleKey(kind, number);
    for (int i = 0; i < lineCount(); ++i)
        if (i != except && m_choices[i].kind == Kind::Settlement &&
            titleKey(kindOf(i), m_choices[i].title) == key)
            return i;
    return -1;
}

// The options offered for a line. Movements and titles held by other lines are left out, so
// picking one cannot clash.
QVector<Reconciliation::Choice> Reconciliation::choices(int i) const
{
    if (!isImportable(i))
        return {m_choices[i]};
    QVector<Choice> out;
    for (int m : movementsFor(i))
        if (holderOfMovement(m_movements[m].row, i) < 0)
            out << movementChoice(m);
    // current stays false only while the line's own settlement is missing from the listed titles.
    bool current = m_choices[i].kind != Kind::Settlement;
    for (int t : titlesFor(i))
        if (holderOfTitle(m_titles[t].kind, m_titles[t].number, i) < 0) {
            out << titleChoice(m_titles[t]);
            current = current || TextFold::compare(m_titles[t].number, m_choices[i].title) == 0;
        }
    // A title named by the user need not be among those of the same amount.
    if (!current)
        out << m_choices[i];
    const int partner = m_partner[i];
    // The transfer is offered only while its partner is a plain new movement or still paired with
    // this line.
    if (partner >= 0 &&
        (m_choices[partner].kind == Kind::NewMovement ||
         (m_choices[partner].kind == Kind::Transfer && m_choices[partner].partner == i)))
        out << transferChoice(i, partner);
    out << newMovementChoice(i);
    // A debit gets both movement types, whichever one newMovementType picked.
    if (line(i).amount < Money()) {
        // The other type a debit can take.
        Choice other = newMovementChoice(i);
        other.type = other.type == QLatin1String("Pagamentos Diversos")
                         ? QStringLiteral("Tarifas e Outros Débitos Financeiros")
                         : QStringLiteral("Pagamentos Diversos");
        other.text = QStringLiteral("Novo movimento: ") + other.type;
        out << other;
    }
    return out;
}

// Refuses a movement or title that another line holds. A transfer with a partner other than the
// proposed one is ignored silently.
void Reconciliation::choose(int i, const Choice &choice)
{
    if (!isImportable(i))
        return;
    if (choice.kind == Kind::AlreadyEntered) {
        if (const int other = holderOfMovement(choice.movement, i); other >= 0)
            throw UserError(QStringLiteral("Esse movimento já está escolhido para a linha %1.")
                                .arg(lineLabel(other)));
    } else if (choice.kind == Kind::Settlement) {
        if (const int other = holderOfTitle(kindOf(i), choice.title, i); other >= 0)
            throw UserError(QStringLiteral("O título [%1] já está escolhido para a linha %2: um "
                                           "título é baixado uma vez só.")
                                .arg(choice.title, lineLabel(other)));
    } else if (choice.kind == Kind::Transfer) {
        if (choice.partner != m_partner[i])
            return;
    }
    // Leaving a transfer leaves its other half a movement of its own.
    const Choice before = m_choices[i];
    // The partner becomes a new movement again but keeps its checked state.
    if (before.kind == Kind::Transfer && choice.kind != Kind::Transfer)
        m_choices[before.partner] = newMovementChoice(before.partner);
    m_choices[i] = choice;
    if (choice.kind == Kind::Transfer) {
        m_choices[choice.partner] = transferChoice(choice.partner, i);
        // The partner follows this line's checked state, so import finds both halves marked or
        // neither.
        m_checked[choice.partner] = m_checked[i];
    }
}

// Looks the title up by number in the table of the line's kind. It throws when the title does not
// exist or is not open. The amount and tax number stay empty, since titleChoice uses only the
// number, party and due date.
void Reconciliation::chooseTitle(int i, const QString &number)
{
    const TitleKind kind = kindOf(i);
    const QString wanted = number.trimmed();
    const Dialect &d = m_data.database().dialect();
    const auto rows = m_data.database().select(
        QStringLiteral("SELECT T.NUMTIT, T.DATVEN, T.SITTIT, (SELECT P.NOMEMP FROM PES085 P "
                       "WHERE %2 LIMIT 1) FROM %1 T WHERE %3")
            .arg(TitleKinds::tableName(kind),
                 d.joinEquals(QStringLiteral("P.CNPCPF"), QStringLiteral("T.CNPCPF")),
                 d.joinEquals(QStringLiteral("T.NUMTIT"), d.param(1, ColumnKind::Text))),
        {wanted});
    const QString book =
        kind == TitleKind::Receivable ? QStringLiteral("a receber") : QStringLiteral("a pagar");
    if (rows.isEmpty())
        throw UserError(QStringLiteral("Não há título %1 de número [%2]. %3")
                            .arg(book, wanted,
                                 kind == TitleKind::Receivable
                                     ? QStringLiteral("Um crédito no banco baixa um título a "
                                                      "receber.")
                                     : QStringLiteral("Um débito no banco baixa um título a "
                                                      "pagar.")));
    const auto &row = rows.first();
    // Column 2 is SITTIT: only an open title may be settled.
    if (row.value(2).toString() != QLatin1String("Aberto"))
        throw UserError(
            QStringLiteral("Atenção!!! O Título [%1] já está Pago!").arg(row.value(0).toString()));
    Title t{kind,    row.value(0).toString(), dateOf(row.value(1)),
            Money(), row.value(3).toString(), QString()};
    // choose may still throw when another line holds the same title.
    choose(i, titleChoice(t));
}

void Reconciliation::setChecked(int i, bool checked)
{
    if (!isImportable(i))
        return;
    m_checked[i] = checked;
    // Unchecking one half of a transfer unchecks the other.
    if (m_choices[i].kind == Kind::Transfer)
        m_checked[m_choices[i].partner] = checked;
}

qint64 Reconciliation::insertMovement(int i, const QString &type, const QString &sign,
                                      const QString &history)
{
    const BankLine &l = line(i);
    // Always the movement insert, whatever report ran its own statement here before.
    QueryDataset &insert = *m_data.ADOQuery_TES310;
    insert.setSql(MainDatasets::movementInsertSql());
    insert.setParamText(QStringLiteral("pNUMCON"), m_accounts[l.account]);
    insert.setParamText(QStringLiteral("pDATMOV"), Values::formatDate(l.date));
    // The document is the cheque number when the bank gave one, and the FITID otherwise.
    insert.setParamText(QStringLiteral("pDOCLAN"),
                        l.checkNumber.isEmpty() ? l.fitid : l.checkNumber);
    insert.setParamText(QStringLiteral("pTIPMOV"), type);
    insert.setParamText(QStringLiteral("pCREDEB"), sign);
    // The movement stores a positive amount, and its direction goes in pCREDEB.
    insert.setParamMoney(QStringLiteral("pVLRMOV"), l.amount > Money() ? l.amount : -l.amount);
    insert.setParamText(QStringLiteral("pHISMOV"), history);
    insert.setParamText(QStringLiteral("pCONMOV"), MovementTypes::reconciled());
    // No cheque is issued: the column stays empty, as on a movement typed on the page.
    insert.setParamValue(QStringLiteral("pEMICHE"), QVariant());
    insert.execSql();
    // The rowid of the new movement, which a settlement records in its history.
    return m_data.database().lastInsertId();
}

// Writes the line's choice to the books, then records the line in the ledger so a later import
// finds it imported.
void Reconciliation::write(int i, Summary &summary)
{
    const BankLine &l = line(i);
    const Choice &c = m_choices[i];
    Database &db = m_data.database();
    const QString account = m_accounts[l.account];
    const bool credit = l.amount > Money();
    const QString sign = credit ? MovementTypes::credit() : MovementTypes::debit();
    QString destination;
    switch (c.kind) {
    case Kind::AlreadyEntered: {
        // The CONMOV condition makes the update change nothing when the movement was removed or
        // reconciled meanwhile. The throw then rolls back the whole import.
        SqlStatement st(db, QStringLiteral("UPDATE TES310 SET CONMOV = 'Sim' WHERE rowid = ?1 AND "
                                           "COALESCE(CONMOV, '') <> 'Sim'"));
        st.bind(1, c.movement);
        st.step();
        if (st.changes() == 0)
            throw UserError(QStringLiteral("O movimento proposto para a linha %1 foi excluído ou "
                                           "conciliado por outro usuário enquanto isso. Importe "
                                           "o extrato de novo. Nada foi gravado.")
                                .arg(lineLabel(i)));
        destination = QStringLiteral("Já lançado");
        ++summary.reconciled;
        break;
    }
    case Kind::Settlement: {
        const TitleKind kind = kindOf(i);
        const auto amounts = TitleSettlement::openAmounts(m_data, kind, c.title);
        // An empty result means the title is no longer open.
        if (!amounts)
            throw UserError(QStringLiteral("O título [%1] não está mais aberto: foi baixado ou "
                                           "alterado por outro usuário. Importe o extrato de "
                                           "novo. Nada foi gravado.")
                                .arg(c.title));
        const QString type = TitleSettlement::movementType(kind);
        // The sign comes from the title's kind, not from the line.
        const qint64 movement = insertMovement(i, type, TitleSettlement::sign(kind),
                                               TitleSettlement::history(kind, type, c.title));
        // Recorded as a settlement by hand is, so that it can be undone the same way.
        const QString table = TitleKinds::tableName(kind);
        // Read before store changes the title, so the history holds the title as it stood.
        const auto before = SettlementHistory::openTitles(db, table, c.title);
        TitleSettlement::store(m_data, kind, c.title, *amounts,
                               {account, Values::formatDate(l.date),
                                l.checkNumber.isEmpty() ? l.fitid : l.checkNumber,
                                credit ? l.amount : -l.amount});
        SettlementHistory::recordSettlement(db, table, before, movement,
                                            QLatin1String(SettlementHistory::fromStatement));
        destination = QStringLiteral("Baixa de título ") + c.title;
        ++summary.settled;
        break;
    }
    case Kind::Transfer: {
        const QString other = m_accounts[line(c.partner).account];
        // Each half writes its own movement when its turn in the loop comes. The history names the
        // other books account.
        insertMovement(i, MovementTypes::transfer(), sign,
                       credit ? MovementTransfer::destinationHistory(other)
                              : MovementTransfer::originHistory(other));
        destination = QStringLiteral("Transferência");
        ++summary.transfers;
        break;
    }
    case Kind::NewMovement: {
        const QString description = l.description();
        insertMovement(i, c.type, sign,
                       description.isEmpty() ? QStringLiteral("Extrato do banco") : description);
        destination = QStringLiteral("Novo movimento");
        ++summary.created;
        break;
    }
    case Kind::Imported:
    case Kind::Balance:
        // Returns before the ledger insert.
        return;
    }
    // Another copy of the program may have imported the same line meanwhile.
    const QString bankAccount = m_statement.accounts[l.account].key;
    if (!db.select(QStringLiteral("SELECT 1 FROM %1 WHERE CONTA_BANCO = ?1 AND FITID = ?2")
                       .arg(ledger()),
                   {bankAccount, l.key})
             .isEmpty())
        throw UserError(QStringLiteral("A linha %1 já foi importada (por outra cópia do "
                                       "programa?). Importe o extrato de novo. Nada foi "
                                       "gravado.")
                            .arg(lineLabel(i)));
    SqlStatement st(db, QStringLiteral("INSERT INTO %1 (CONTA_BANCO, FITID, NUMCON, DATMOV, "
                                       "VLRMOV, HISMOV, DESTINO, IMPORTADO) VALUES (?1, ?2, ?3, "
                                       "?4, ?5, ?6, ?7, ?8)")
                            .arg(ledger()));
    // FITID gets the line's key, a hash for lines with none. IMPORTADO is local time.
    st.bindAll({bankAccount, l.key, account, iso(l.date), l.amount.toDouble(), l.description(),
                destination,
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    st.step();
}

// Refuses to run while a movement is being edited on the TES310 table. Otherwise it writes every
// checked importable line and commits once. Any exception rolls back everything and is rethrown.
Reconciliation::Summary Reconciliation::import()
{
    if (m_data.ADOTable_TES310->isEditing())
        throw UserError(QStringLiteral("Grave ou cancele o movimento que está sendo lançado na "
                                       "Tesouraria antes de importar o extrato. Nada foi "
                                       "gravado."));
    Summary summary;
    Database &db = m_data.database();
    db.beginImmediate();
    try {
        // Only bank accounts with a line written have their books account remembered.
        QVector<bool> used(m_statement.accounts.size(), false);
        for (int i = 0; i < lineCount(); ++i) {
            if (!m_checked[i] || !isImportable(i))
                continue;
            // An account left empty, by a cancelled chooseAccounts or by setAccount, stops the
            // import here.
            if (m_accounts[line(i).account].isEmpty())
                throw UserError(QStringLiteral("A linha %1 não tem conta do cadastro escolhida. "
                                               "Nada foi gravado.")
                                    .arg(lineLabel(i)));
            // Both halves of a transfer, or neither.
            if (m_choices[i].kind == Kind::Transfer && !m_checked[m_choices[i].partner])
                throw UserError(QStringLiteral("A linha %1 é metade de uma transferência cuja "
                                               "outra metade não está marcada. Marque as duas "
                                               "ou escolha outra proposta. Nada foi gravado.")
                                    .arg(lineLabel(i)));
            write(i, summary);
            used[line(i).account] = true;
        }
        for (int a = 0; a < m_statement.accounts.size(); ++a) {
            if (!used[a])
                continue;
            // Upserts the empty-FITID row that the constructor reads back as the remembered
            // account.
            SqlStatement st(
                db,
                QStringLiteral("INSERT INTO %1 (CONTA_BANCO, FITID, NUMCON) "
                               "VALUES (?1, '', ?2) ON CONFLICT (CONTA_BANCO, FITID) DO UPDATE SET "
                               "NUMCON = excluded.NUMCON")
                    .arg(ledger()));
            st.bindAll({m_statement.accounts[a].key, m_accounts[a]});
            st.step();
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    // The pages show what the file now holds.
    m_data.ADOTable_TES310->refresh();
    // Both kinds are shown again whenever any title was settled.
    if (summary.settled > 0)
        for (const TitleKind kind : {TitleKind::Receivable, TitleKind::Payable})
            TitleSettlement::showSettled(m_data, kind);
    // What was written is no longer to be written.
    for (int i = 0; i < lineCount(); ++i)
        if (m_checked[i] && isImportable(i)) {
            m_imported[line(i).account].insert(line(i).key);
            // A written line becomes Imported, so a second import call skips it.
            m_choices[i] = Choice{Kind::Imported, -1, {}, {}, -1, alreadyImportedText()};
            m_checked[i] = false;
        }
    return summary;
}
