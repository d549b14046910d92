/*
 * Shows a Reconciliation as a table whose rows are the statement's non-balance lines, and m_rows
 * maps each row to its line. Every cell is read from the Reconciliation when it is asked for, so
 * the model keeps no copy of checks or proposals. Edits go back to the Reconciliation: checking,
 * choosing one of the listed choices, or naming a title. refreshAll then repaints the whole table
 * and emits changed, because one edit can alter another row, such as a transfer's other half.
 */
#include "bank/ReconciliationModel.h"

#include "db/Values.h"

using Kind = Reconciliation::Kind;

ReconciliationModel::ReconciliationModel(Reconciliation &reconciliation, QObject *parent)
    : QAbstractTableModel(parent), m_reconciliation(reconciliation)
{
    for (int i = 0; i < reconciliation.lineCount(); ++i)
        if (!reconciliation.line(i).balance)
            m_rows << i;
}

QString ReconciliationModel::amountText(Money amount)
{
    // Money is held in cents. For example, -123450 cents becomes -1234.50 and is written with two
    // decimals in the Values::brazil() locale.
    return Values::brazil().toString(double(amount.cents()) / 100.0, 'f', 2);
}

QStringList ReconciliationModel::balances() const
{
    QStringList out;
    for (int i = 0; i < m_reconciliation.lineCount(); ++i) {
        const BankLine &l = m_reconciliation.line(i);
        if (l.balance)
            out << QStringLiteral("%1  %2  %3")
                       .arg(Values::formatDate(l.date), l.description(), amountText(l.amount));
    }
    return out;
}

QString ReconciliationModel::summaryText() const
{
    int checked = 0, entered = 0, settled = 0, created = 0, transfers = 0, imported = 0;
    for (int i : m_rows) {
        const Kind kind = m_reconciliation.choice(i).kind;
        // Imported lines are counted whether or not they are checked; every other count covers
        // checked rows only.
        if (kind == Kind::Imported)
            ++imported;
        if (!m_reconciliation.isChecked(i))
            continue;
        ++checked;
        // Each bool comparison adds 0 or 1, so each checked row lands in at most one of these
        // counts.
        entered += kind == Kind::AlreadyEntered;
        settled += kind == Kind::Settlement;
        created += kind == Kind::NewMovement;
        transfers += kind == Kind::Transfer;
    }
    return QStringLiteral("%1 de %2 linhas marcadas: %3 já lançadas, %4 baixas de título, %5 "
                          "movimentos novos, %6 metades de transferência. %7 já importadas.")
        .arg(checked)
        .arg(m_rows.size())
        .arg(entered)
        .arg(settled)
        .arg(created)
        .arg(transfers)
        .arg(imported);
}

QStringList ReconciliationModel::choiceTexts(int row) const
{
    QStringList out;
    for (const auto &c : m_reconciliation.choices(lineOf(row)))
        out << c.text;
    return out;
}

int ReconciliationModel::currentChoice(int row) const
{
    // The current proposal is located by its text among the choices offered now. The result is -1
    // when no offered text matches.
    return int(choiceTexts(row).indexOf(m_reconciliation.choice(lineOf(row)).text));
}

void ReconciliationModel::choose(int row, int choice)
{
    const int line = lineOf(row);
    // The choice list is rebuilt here from the Reconciliation. The index is valid only if nothing
    // changed the line's choices since the editor listed them; an index out of range is ignored.
    const auto choices = m_reconciliation.choices(line);
    if (choice < 0 || choice >= choices.size())
        return;
    // choose throws UserError when another line holds the movement or title. The exception leaves
    // this method and refreshAll does not run.
    m_reconciliation.choose(line, choices[choice]);
    refreshAll();
}

void ReconciliationModel::chooseTitle(int row, const QString &number)
{
    m_reconciliation.chooseTitle(lineOf(row), number);
    refreshAll();
}

void ReconciliationModel::setAllChecked(bool checked)
{
    for (int i : m_rows)
        m_reconciliation.setChecked(i, checked);
    refreshAll();
}

void ReconciliationModel::refreshAll()
{
    // Every cell is marked changed because an edit can reach rows other than the edited one. The
    // guard keeps index(-1, …) from being built when the table is empty.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
    emit changed();
}

int ReconciliationModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReconciliationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReconciliationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int i = lineOf(index.row());
    const BankLine &l = m_reconciliation.line(i);
    const bool importable = m_reconciliation.isImportable(i);
    // A line that is not importable always shows unchecked, whatever its stored check state.
    if (role == Qt::CheckStateRole && index.column() == Check)
        return importable && m_reconciliation.isChecked(i) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Tooltips and the edit role return the same text as the display, so long descriptions can be
    // read on hover.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Date:
        return Values::formatDate(l.date);
    case Description:
        return l.description();
    case Amount:
        return amountText(l.amount);
    case Fitid:
        return l.fitid.isEmpty() ? QStringLiteral("(vazio)") : l.fitid;
    case Account:
        return m_reconciliation.accountOf(l.account);
    case Proposal:
        return m_reconciliation.choice(i).text;
    default:
        return {};
    }
}

QVariant ReconciliationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The order of these headers must match the Column enum.
    static const char *const titles[] = {"",      "Data",  "Descrição", "Valor",
                                         "FITID", "Conta", "Proposta"};
    return QString::fromUtf8(titles[section]);
}

Qt::ItemFlags ReconciliationModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Lines that are not importable get neither a check box nor a proposal editor.
    if (!index.isValid() || !m_reconciliation.isImportable(lineOf(index.row())))
        return f;
    if (index.column() == Check)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == Proposal)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ReconciliationModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check column is written through setData. Proposals change through choose and
    // chooseTitle, which the delegate calls.
    if (!index.isValid() || index.column() != Check || role != Qt::CheckStateRole)
        return false;
    m_reconciliation.setChecked(lineOf(index.row()), Qt::CheckState(value.toInt()) == Qt::Checked);
    refreshAll();
    return true;
}
