#include "db/SqlTranslator.h"

#include "db/Dialect.h"
#include "db/TextFold.h"
#include "db/Values.h"

#include <QHash>

namespace {

enum class Tok { Space, Word, Param, String, Quoted, Number, Op, Punct };

struct Token {
    Tok type;
    QString text;
    // Rewrites applied when the statement is written out again.
    QString before;
    QString after;
    QString replacement;
    bool replaced = false;
    // What the token becomes in the statement's unfolded form, when it differs.
    QString unfolded;
    bool unfoldedSet = false;
    // For a parameter: its index into paramNames, written out as the dialect marks a
    // parameter of its kind; -1 once the token is written otherwise.
    int param = -1;
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') ||
           c == QLatin1Char('$');
}

QVector<Token> tokenize(const QString &sql)
{
    QVector<Token> out;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Tok type;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            type = Tok::Space;
        } else if (c == QLatin1Char(':') && j < n && isWordStart(sql[j])) {
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            type = Tok::Param;
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(sql[j]))
                ++j;
            type = Tok::Word;
        } else if (c.isDigit()) {
            while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.')))
                ++j;
            type = Tok::Number;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            type = c == QLatin1Char('\'') ? Tok::String : Tok::Quoted;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') ||
                   c == QLatin1Char('!')) {
            if (j < n && (sql[j] == QLatin1Char('=') ||
                          (c == QLatin1Char('<') && sql[j] == QLatin1Char('>'))))
                ++j;
            type = Tok::Op;
        } else {
            type = Tok::Punct;
        }
        out.append(Token{type, sql.mid(i, j - i), {}, {}, {}, false, {}, false, -1});
        i = j;
    }
    return out;
}

QString unquote(const QString &quoted)
{
    const QChar q = quoted[0];
    QString inner = quoted.mid(1, quoted.size() - 2);
    inner.replace(QString(2, q), QString(q));
    return inner;
}

QString quoteLiteral(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool isKeyword(const Token &t, const char *kw)
{
    return t.type == Tok::Word && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

struct ColumnRef {
    const TableInfo *table = nullptr;
    int column = -1;
    bool valid() const { return table && column >= 0; }
    ColumnKind kind() const { return table->columns[column].kind; }
};

// Where a dialect's fragment holds the expression it is built around.
const QChar hole(0x1);

// Puts the token inside the fragment that `shape` gives around the hole, outside
// what already surrounds it.
void wrap(Token &t, const QString &shape)
{
    const int at = int(shape.indexOf(hole));
    t.before.prepend(shape.left(at));
    t.after += shape.mid(at + 1);
}

class Translator
{
public:
    Translator(const QString &sql, const Dialect &dialect) : m_d(dialect), m_tokens(tokenize(sql))
    {
    }

    TranslatedSql run()
    {
        collectSignificant();
        findVerbAndTables();
        resolveQuoted();
        numberParams();
        if (m_result.verb == TranslatedSql::Verb::Insert)
            typeInsertValues();
        rewriteComparisons();
        rewriteBetween();
        rewriteOrderBy();
        markParams();
        describeSelect();
        m_result.sql = write();
        m_result.cursorSql = cursorSql(false);
        if (!m_result.keyColumns.isEmpty()) {
            m_result.unfoldedSql = write(true);
            m_result.unfoldedCursorSql = cursorSql(true);
            if (!m_result.rowIdSql.isEmpty())
                m_result.unfoldedRowIdSql = writeRowIdSql(true);
        }
        return m_result;
    }

private:
    const Dialect &m_d;
    QVector<Token> m_tokens;
    QVector<int> m_sig; // indices of tokens that are not blanks
    TranslatedSql m_result;
    QVector<const TableInfo *> m_tables;
    QStringList m_refs; // each table as the statement names it: its alias, or its name
    QHash<QString, const TableInfo *> m_aliases;
    QHash<QString, int> m_paramIndex; // upper-cased name -> index
    bool m_aliased = false;
    QString m_rowIdOrder; // appended to the rowid form of SELECT *

    Token &sig(int k) { return m_tokens[m_sig[k]]; }

    void collectSignificant()
    {
        for (int i = 0; i < m_tokens.size(); ++i)
            if (m_tokens[i].type != Tok::Space)
                m_sig.append(i);
    }

    int findKeyword(const char *kw, int from = 0)
    {
        for (int k = from; k < m_sig.size(); ++k)
            if (isKeyword(sig(k), kw))
                return k;
        return -1;
    }

    void addTable(const QString &name)
    {
        if (const TableInfo *t = Schema::table(name)) {
            m_tables.append(t);
            m_refs.append(t->name);
            m_result.tables.append(t->name);
            m_aliases.insert(t->name.toUpper(), t);
        }
    }

    void findVerbAndTables()
    {
        if (m_sig.isEmpty())
            return;
        const Token &first = sig(0);
        if (isKeyword(first, "SELECT")) {
            m_result.verb = TranslatedSql::Verb::Select;
            const int from = findKeyword("FROM");
            if (from < 0)
                return;
            for (int k = from + 1; k < m_sig.size(); ++k) {
                const Token &t = sig(k);
                if (t.type != Tok::Word)
                    break;
                if (isKeyword(t, "WHERE") || isKeyword(t, "ORDER") || isKeyword(t, "GROUP") ||
                    isKeyword(t, "HAVING") || isKeyword(t, "LIMIT"))
                    break;
                addTable(t.text);
                const TableInfo *table = Schema::table(t.text);
                // An alias may follow the table name.
                if (k + 1 < m_sig.size() && sig(k + 1).type == Tok::Word &&
                    !isKeyword(sig(k + 1), "WHERE") && !isKeyword(sig(k + 1), "ORDER") &&
                    !isKeyword(sig(k + 1), "GROUP")) {
                    ++k;
                    if (isKeyword(sig(k), "AS") && k + 1 < m_sig.size())
                        ++k;
                    if (table) {
                        m_aliases.insert(sig(k).text.toUpper(), table);
                        m_refs.last() = sig(k).text;
                    }
                    m_aliased = true; // rows of aliased tables are not kept by rowid
                }
                if (k + 1 < m_sig.size() && sig(k + 1).text == QLatin1String(","))
                    ++k;
                else
                    break;
            }
        } else if (isKeyword(first, "INSERT")) {
            m_result.verb = TranslatedSql::Verb::Insert;
            const int into = findKeyword("INTO");
            if (into >= 0 && into + 1 < m_sig.size())
                addTable(sig(into + 1).text);
        } else if (isKeyword(first, "UPDATE")) {
            m_result.verb = TranslatedSql::Verb::Update;
            if (m_sig.size() > 1)
                addTable(sig(1).text);
        } else if (isKeyword(first, "DELETE")) {
            m_result.verb = TranslatedSql::Verb::Delete;
            const int from = findKeyword("FROM");
            if (from >= 0 && from + 1 < m_sig.size())
                addTable(sig(from + 1).text);
        }
    }

    ColumnRef resolve(const QString &word) const
    {
        ColumnRef ref;
        const int dot = int(word.indexOf(QLatin1Char('.')));
        if (dot > 0) {
            const TableInfo *t = m_aliases.value(word.left(dot).toUpper());
            if (!t)
                return ref;
            const int c = t->indexOf(word.mid(dot + 1));
            if (c >= 0) {
                ref.table = t;
                ref.column = c;
            }
            return ref;
        }
        for (const TableInfo *t : m_tables) {
            const int c = t->indexOf(word);
            if (c >= 0) {
                ref.table = t;
                ref.column = c;
                return ref;
            }
        }
        return ref;
    }

    ColumnRef columnAt(int k)
    {
        if (k < 0 || k >= m_sig.size() || sig(k).type != Tok::Word)
            return {};
        return resolve(sig(k).text);
    }

    // Text in double quotes is an identifier only when it names one.
    void resolveQuoted()
    {
        for (int k = 0; k < m_sig.size(); ++k) {
            Token &t = sig(k);
            if (t.type != Tok::Quoted)
                continue;
            const QString inner = unquote(t.text);
            if (Schema::table(inner) || resolve(inner).valid()) {
                t.type = Tok::Word;
                t.text = inner;
            } else {
                t.type = Tok::String;
                t.text = quoteLiteral(inner);
            }
        }
    }

    void numberParams()
    {
        for (int k = 0; k < m_sig.size(); ++k) {
            Token &t = sig(k);
            if (t.type != Tok::Param)
                continue;
            const QString name = t.text.mid(1);
            const QString key = name.toUpper();
            int index = m_paramIndex.value(key, -1);
            if (index < 0) {
                index = int(m_result.paramNames.size());
                m_paramIndex.insert(key, index);
                m_result.paramNames.append(name);
                m_result.paramKinds.append(ColumnKind::Text);
            }
            t.param = index;
            t.replaced = true;
        }
    }

    // Each parameter as the dialect marks one of the kind it learnt.
    void markParams()
    {
        for (Token &t : m_tokens)
            if (t.param >= 0)
                t.replacement = m_d.param(t.param + 1, m_result.paramKinds[t.param]);
    }

    void setParamKind(const Token &param, ColumnKind kind)
    {
        const int index = m_paramIndex.value(param.text.mid(1).toUpper(), -1);
        if (index >= 0)
            m_result.paramKinds[index] = kind;
    }

    void typeInsertValues()
    {
        if (m_tables.isEmpty())
            return;
        const TableInfo *table = m_tables.first();
        int open = -1;
        for (int k = 0; k < m_sig.size(); ++k)
            if (sig(k).text == QLatin1String("(")) {
                open = k;
                break;
            }
        const int values = findKeyword("VALUES");
        if (open < 0 || values < 0 || open > values)
            return;
        QVector<ColumnKind> kinds;
        for (int k = open + 1; k < values && sig(k).text != QLatin1String(")"); ++k) {
            if (sig(k).type == Tok::Word) {
                const int c = table->indexOf(sig(k).text);
                kinds.append(c >= 0 ? table->columns[c].kind : ColumnKind::Text);
            }
        }
        int position = 0;
        int depth = 0;
        for (int k = values + 1; k < m_sig.size(); ++k) {
            const QString &text = sig(k).text;
            if (text == QLatin1String("(")) {
                ++depth;
            } else if (text == QLatin1String(")")) {
                --depth;
            } else if (text == QLatin1String(",") && depth == 1) {
                ++position;
            } else if (sig(k).type == Tok::Param && depth == 1 && position < kinds.size()) {
                setParamKind(sig(k), kinds[position]);
            } else if (sig(k).type == Tok::String && depth == 1 && position < kinds.size() &&
                       kinds[position] == ColumnKind::Date) {
                isoLiteral(sig(k));
            }
        }
    }

    // A DD/MM/AAAA literal meeting a date column is written as the stored ISO text.
    void isoLiteral(Token &t)
    {
        if (const auto d = Values::parseDate(unquote(t.text))) {
            t.replacement = quoteLiteral(Values::isoFromDate(*d));
            t.replaced = true;
        }
    }

    static bool isComparison(const Token &t) { return t.type == Tok::Op; }

    void rewriteComparisons()
    {
        const int set = m_result.verb == TranslatedSql::Verb::Update ? findKeyword("SET") : -1;
        const int where = findKeyword("WHERE");
        for (int k = 1; k + 1 < m_sig.size(); ++k) {
            Token &op = sig(k);
            const bool like = isKeyword(op, "LIKE");
            if (!like && !isComparison(op))
                continue;
            const bool assignment = set >= 0 && k > set && (where < 0 || k < where);
            int leftK = k - 1;
            if (like && isKeyword(sig(leftK), "NOT"))
                --leftK;
            const int rightK = k + 1;
            ColumnRef left = columnAt(leftK);
            ColumnRef right = columnAt(rightK);
            int colK = leftK;
            int otherK = rightK;
            if (!left.valid() && right.valid()) {
                std::swap(left, right);
                colK = rightK;
                otherK = leftK;
            }
            if (!left.valid() || leftK < 0)
                continue;
            Token &col = sig(colK);
            Token &other = sig(otherK);
            const ColumnKind kind = left.kind();
            if (assignment) {
                if (other.type == Tok::Param)
                    setParamKind(other, kind);
                else if (other.type == Tok::String && kind == ColumnKind::Date)
                    isoLiteral(other);
                continue;
            }
            if (like) {
                likeMatch(col, other, colK == leftK, kind, rightK);
                continue;
            }
            if (right.valid()) {
                // Column against column, as in a join: ASCII case folding keeps the
                // key indexes usable.
                if (kind == ColumnKind::Text && right.kind() == ColumnKind::Text) {
                    wrap(col, m_d.joinOperand(hole));
                    wrap(other, m_d.joinOther(hole));
                }
                continue;
            }
            if (other.type == Tok::Param)
                setParamKind(other, kind);
            if (kind == ColumnKind::Text && op.text == QLatin1String("=") &&
                (other.type == Tok::Param || other.type == Tok::String) &&
                Schema::isKeyColumn(left.table->name, left.table->columns[left.column].name)) {
                keyEquality(left, col, op, other);
                continue;
            }
            if (kind == ColumnKind::Text)
                foldedComparison(col, other);
            else if (kind == ColumnKind::Date && other.type == Tok::String)
                isoLiteral(other);
        }
    }

    static bool isValue(const Token &t)
    {
        return t.type == Tok::Param || t.type == Tok::String || t.type == Tok::Number;
    }

    // A text column compared with a value ignores case and accents. On an engine
    // that folds both sides in SQL, an expression on the other side (which the
    // statement does not say how to fold) is compared as it is.
    void foldedComparison(Token &col, Token &other)
    {
        if (isValue(other)) {
            wrap(col, m_d.foldedOperand(hole));
            wrap(other, m_d.foldedValue(hole));
        } else if (m_d.isSqlite()) {
            wrap(col, m_d.foldedOperand(hole));
        }
    }

    // "subject LIKE pattern": the subject as the dialect matches a column of its
    // kind, the pattern as it is matched against it. A column holding the pattern
    // (rare) is given in the same text.
    void likeMatch(Token &col, Token &other, bool colIsSubject, ColumnKind kind, int patternK)
    {
        const bool ownEscape =
            patternK + 1 < m_sig.size() && isKeyword(sig(patternK + 1), "ESCAPE");
        auto pattern = [&](Token &t, ColumnKind k) {
            wrap(t, ownEscape ? (k == ColumnKind::Text ? m_d.foldedValue(hole) : QString(hole))
                              : m_d.likePattern(hole, k));
        };
        if (colIsSubject) {
            wrap(col, m_d.likeSubject(hole, kind));
            pattern(other, kind);
            return;
        }
        wrap(other, m_d.likeSubject(hole, ColumnKind::Text));
        if (kind == ColumnKind::Text) {
            pattern(col, kind);
        } else {
            wrap(col, m_d.likeSubject(hole, kind));
            pattern(col, kind);
        }
    }

    // "KEY = value": the NOCASE index finds the rows whose key folds to the folded
    // value by case alone. In the unfolded form, the keys that hold anything else are
    // taken from their partial index and compared fully folded. An engine whose key
    // index holds the keys folded needs neither.
    void keyEquality(const ColumnRef &ref, Token &col, Token &op, Token &other)
    {
        const QString name = ref.table->columns[ref.column].name;
        const QString key = ref.table->name + QLatin1Char('.') + name;
        wrap(col, m_d.keyOperand(hole));
        if (!m_d.hasUnfoldedForm()) {
            // The engine folds the value itself, and its index holds every key folded.
            wrap(other, m_d.keyValue(hole));
            return;
        }
        if (!m_result.keyColumns.contains(key))
            m_result.keyColumns.append(key);
        QString value;
        QString folded;
        if (other.type == Tok::Param) {
            value = m_d.param(other.param + 1, ColumnKind::Text);
            const int source = m_paramIndex.value(other.text.mid(1).toUpper(), -1);
            m_result.foldedParams.append(source);
            folded = m_d.param(int(m_result.paramNames.size() + m_result.foldedParams.size()),
                               ColumnKind::Text);
        } else {
            value = other.replaced ? other.replacement : other.text;
            folded = quoteLiteral(TextFold::folded(unquote(other.text)));
        }
        col.unfolded = m_d.unfoldedKeyEquals(col.text, folded, name, ref.table->name, value);
        col.unfoldedSet = true;
        op.unfoldedSet = true;
        other.unfoldedSet = true;
        other.replacement = m_d.keyValue(folded);
        other.replaced = true;
        other.param = -1;
    }

    // "col BETWEEN x AND y": both ends meet the column as in a comparison.
    void rewriteBetween()
    {
        for (int k = 1; k + 3 < m_sig.size(); ++k) {
            if (!isKeyword(sig(k), "BETWEEN"))
                continue;
            int colK = k - 1;
            const ColumnRef col = columnAt(colK);
            if (!col.valid())
                continue;
            const bool text = col.kind() == ColumnKind::Text;
            bool values = true;
            for (const int end : {k + 1, k + 3}) {
                Token &t = sig(end);
                if (t.type == Tok::Param)
                    setParamKind(t, col.kind());
                else if (t.type == Tok::String && col.kind() == ColumnKind::Date)
                    isoLiteral(t);
                values = values && isValue(t);
            }
            if (text && (values || m_d.isSqlite())) {
                wrap(sig(colK), m_d.foldedOperand(hole));
                if (values)
                    for (const int end : {k + 1, k + 3})
                        wrap(sig(end), m_d.foldedValue(hole));
            }
        }
    }

    void rewriteOrderBy()
    {
        const int order = findKeyword("ORDER");
        if (order < 0 || order + 1 >= m_sig.size() || !isKeyword(sig(order + 1), "BY"))
            return;
        for (int k = order + 2; k < m_sig.size(); ++k) {
            if (isKeyword(sig(k), "LIMIT"))
                break;
            const ColumnRef ref = columnAt(k);
            if (ref.valid() && ref.kind() == ColumnKind::Text)
                wrap(sig(k), m_d.orderText(hole));
        }
    }

    // The last token of the clause that starts at `first`, before a LIMIT.
    int lastOfClause(int first)
    {
        int k = first;
        while (k + 1 < m_sig.size() && !isKeyword(sig(k + 1), "LIMIT"))
            ++k;
        return k;
    }

    void describeSelect()
    {
        if (m_result.verb != TranslatedSql::Verb::Select)
            return;
        const int from = findKeyword("FROM");
        if (from < 0)
            return;
        const bool star = from == 2 && sig(1).text == QLatin1String("*");
        if (star) {
            sig(1).text = m_d.selectAll(m_refs, m_tables);
            for (const TableInfo *t : m_tables)
                for (const ColumnInfo &c : t->columns) {
                    m_result.resultColumns.append(c);
                    m_result.resultTables.append(t->name);
                }
            const bool plain = !m_aliased && !m_tables.isEmpty() && findKeyword("GROUP") < 0 &&
                               findKeyword("DISTINCT") < 0;
            if (plain) {
                QStringList ids;
                for (const TableInfo *t : m_tables)
                    ids << t->name + QStringLiteral(".rowid");
                sig(1).replacement = ids.join(QStringLiteral(", "));
                // Selecting only rowids lets SQLite answer from a covering index, in
                // the index's order; without an ORDER BY of its own the statement
                // must list the rows in the table's order, as SELECT * does. Where
                // the plan already gives that order (a scan, or an equality on an
                // index, whose entries follow the rowid) the engine adds no sort.
                // Over a join the unary "+" keeps the planner's join order (the
                // filtered party first) and sorts only the rows found.
                const int order = findKeyword("ORDER");
                if (order < 0)
                    m_rowIdOrder = m_d.rowIdOrder(ids);
                else
                    // Rows equal in the order asked for keep the table's order (the
                    // order they were entered in), whichever index the engine walks.
                    sig(lastOfClause(order)).after += QStringLiteral(", ") + ids.join(", ");
                m_result.rowIdSql = writeRowIdSql(false);
            }
            return;
        }
        m_result.rowIdSql.clear();
        // An explicit list: one result column per item at depth 0.
        int depth = 0;
        QString itemText;
        ColumnRef single;
        int wordsInItem = 0;
        auto flush = [&]() {
            if (wordsInItem == 1 && single.valid()) {
                m_result.resultColumns.append(single.table->columns[single.column]);
                m_result.resultTables.append(single.table->name);
            } else {
                m_result.resultColumns.append(
                    ColumnInfo{itemText.trimmed(), ColumnKind::Text, itemText.trimmed()});
                m_result.resultTables.append(QString());
            }
            itemText.clear();
            single = {};
            wordsInItem = 0;
        };
        for (int k = 1; k < from; ++k) {
            const Token &t = sig(k);
            if (t.text == QLatin1String("("))
                ++depth;
            else if (t.text == QLatin1String(")"))
                --depth;
            if (depth == 0 && t.text == QLatin1String(",")) {
                flush();
                continue;
            }
            if (isKeyword(t, "DISTINCT") && k == 1)
                continue;
            itemText += t.text + QLatin1Char(' ');
            ++wordsInItem;
            if (t.type == Tok::Word)
                single = resolve(t.text);
        }
        if (wordsInItem > 0)
            flush();
    }

    QString write(bool unfolded = false) const
    {
        QString out;
        for (const Token &t : m_tokens) {
            if (unfolded && t.unfoldedSet) {
                out += t.unfolded;
                continue;
            }
            out += t.before;
            out += t.replaced ? t.replacement : t.text;
            out += t.after;
        }
        return out;
    }

    // The statement read forward, in the order rowIdSql lists its rows. A condition
    // on one table that an index serves would have the engine sort whole rows into
    // table order; the rows found are put in order by their rowids instead, and read
    // in that order.
    QString cursorSql(bool unfolded)
    {
        const QString sql = unfolded ? m_result.unfoldedSql : m_result.sql;
        if (m_rowIdOrder.isEmpty() || m_tables.size() != 1 || findKeyword("WHERE") < 0)
            return sql + m_rowIdOrder;
        sig(1).replaced = true;
        const QString ids = write(unfolded);
        sig(1).replaced = false;
        const TableInfo *table = m_tables.first();
        return QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3) ORDER BY rowid")
            .arg(m_d.selectAll({table->name}, {table}), table->name, ids);
    }

    QString writeRowIdSql(bool unfolded)
    {
        sig(1).replaced = true;
        QString out = write(unfolded) + m_rowIdOrder;
        sig(1).replaced = false;
        return out;
    }
};

} // namespace

namespace SqlTranslator {

TranslatedSql translate(const QString &sql, const Dialect &dialect)
{
    return Translator(sql, dialect).run();
}

} // namespace SqlTranslator
