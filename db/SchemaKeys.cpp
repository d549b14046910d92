/*
 * Keeps four key columns unique: a party's tax number, the receivable and payable title numbers
 * and the account number. It builds the triggers that refuse a repeated key, as SQLite triggers
 * comparing with NOCASE or as one plpgsql function per key on a server. checkPost does the
 * program's own check before a write, with the full accent fold. checkDelete refuses to delete a
 * party or an account that titles or movements still name. repeats and repeatsMessage list the
 * repeats a file already holds. Every check reads the same keys() table, and a tax number is
 * compared without its mask characters.
 */
#include "db/SchemaKeys.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/TextFold.h"

namespace SchemaKeys {

namespace {

// The characters of a tax number's mask ("284.617.395-00", "45.821.937/0001-66").
constexpr char16_t maskCharacters[] = u"./- ";

// Doubles each single quote and wraps the text in quotes, so a message can be embedded as an SQL
// literal: O'Brien becomes 'O''Brien'.
QString quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// For a mask-blind key the mask characters are dropped before comparing, so "284.617.395-00" and
// "28461739500" are the same key.
QString keyText(const Key &k, const QString &text)
{
    return k.maskBlind ? withoutMask(text) : text;
}

QString keySql(const Key &k, const QString &sql)
{
    return k.maskBlind ? withoutMaskSql(sql) : sql;
}

// Zero from TextFold::compare means the two keys are equal as the program's lookups see them, mask
// aside for a mask-blind key.
bool sameKey(const Key &k, const QString &a, const QString &b)
{
    return TextFold::compare(keyText(k, a), keyText(k, b)) == 0;
}

QString tableName(const Key &k)
{
    return QLatin1String(k.table);
}

QString columnName(const Key &k)
{
    return QLatin1String(k.column);
}

// What the trigger tells any writer that tries a repeat.
QString refusal(const Key &k)
{
    const QString table = tableName(k);
    if (table == QLatin1String("PES085"))
        return QStringLiteral("Já existe um cliente ou fornecedor com este CNPJCPF");
    if (table == QLatin1String("CRE200"))
        return QStringLiteral("Já existe um título em Contas a Receber com este número");
    if (table == QLatin1String("CAP100"))
        return QStringLiteral("Já existe um título em Contas a Pagar com este número");
    // TES300 is the only key table left once the three above are ruled out.
    return QStringLiteral("Já existe uma conta com este número");
}

// Gives names such as TR_CRE200_NUMTIT_CHAVE_INS. hasTriggers looks for these exact names, so a
// changed format would make a file's existing triggers count as absent.
QString triggerName(const Key &k, const char *event)
{
    return QStringLiteral("TR_%1_%2_CHAVE_%3")
        .arg(tableName(k), columnName(k), QLatin1String(event));
}

// True when a row other than the one written holds the key of NEW, compared as the
// engine compares with NOCASE (ASCII case aside): the same in the program and in any
// tool, and through the key's NOCASE index. Accents are the program's to compare
// (checkPost); an SQLite tool compares none anyway.
QString repeatExists(const Key &k, const QString &except)
{
    // `except` is empty for an insert and " AND rowid <> OLD.rowid" for an update, so a row being
    // updated does not find itself as a repeat.
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = %3 COLLATE NOCASE%4)")
        .arg(tableName(k), keySql(k, columnName(k)),
             keySql(k, QStringLiteral("NEW.") + columnName(k)), except);
}

// The other records whose key is `value` as the program's lookups compare it: rowid
// and stored key of the first one, or nothing.
QVector<QVariant> otherWithKey(Database &db, const Key &k, const QString &value, qint64 rowId)
{
    // Chooses one of three queries, depending on whether the key is mask-blind and whether the
    // dialect has an unfolded form. Each query excludes the record itself by rowid.
    const Dialect &d = db.dialect();
    const QString t = tableName(k);
    const QString c = columnName(k);
    const QString text1 = d.param(1, ColumnKind::Text);
    QVector<QVector<QVariant>> rows;
    // Compares the stored number and the typed number with their masks stripped. Parameter 1 is
    // the unmasked value and parameter 2 is the rowid.
    if (k.maskBlind) {
        rows = db.select(
            QStringLiteral("SELECT rowid, %2 FROM %1 WHERE rowid <> %3 AND %4 ORDER "
                           "BY rowid LIMIT 1")
                .arg(t, c, d.param(2, ColumnKind::Integer), d.textEquals(withoutMaskSql(c), text1)),
            {withoutMask(value), rowId});
    } else if (d.hasUnfoldedForm()) {
        // The first half matches the folded value (?1) through keyEquals. The second half catches
        // stored values that folding alone cannot compare, matching them against the raw text
        // (?2). A row found by both halves does no harm, since LIMIT 1 keeps only one.
        rows = db.select(QStringLiteral("SELECT rowid, %2 FROM %1 WHERE %3 AND rowid <> ?3 UNION "
                                        "ALL SELECT rowid, %2 FROM %1 WHERE %4 AND %5 AND rowid <> "
                                        "?3 LIMIT 1")
                             .arg(t, c, d.keyEquals(c, text1), d.unfoldableKey(c),
                                  d.textEquals(c, d.param(2, ColumnKind::Text))),
                         {TextFold::folded(value), value, rowId});
    } else {
        // Without an unfolded form, keyEquals compares the raw value directly, and parameter 2 is
        // the rowid.
        rows = db.select(QStringLiteral("SELECT rowid, %2 FROM %1 WHERE %3 AND rowid <> %4 LIMIT 1")
                             .arg(t, c, d.keyEquals(c, text1), d.param(2, ColumnKind::Integer)),
                         {value, rowId});
    }
    // value(0) on an empty result gives an empty vector, which callers test with isEmpty to mean
    // that no other record holds the key.
    return rows.value(0);
}

// Adds the stored spelling only when it differs from what was typed. For example, typing "abc1"
// against a stored "ABC1" appends (gravado como "ABC1").
QString storedAs(const QString &typed, const QString &stored)
{
    return typed == stored ? QString() : QStringLiteral(" (gravado como \"%1\")").arg(stored);
}

QString repeatMessage(Database &db, const Key &k, const QString &typed,
                      const QVector<QVariant> &other)
{
    // other holds the other record's rowid at 0 and its stored key at 1. The rowid is used to
    // fetch the party's name.
    const QString stored = other.value(1).toString();
    const QString table = tableName(k);
    if (table == QLatin1String("PES085")) {
        const QString name = db.select(QStringLiteral("SELECT NOMEMP FROM PES085 WHERE rowid = %1")
                                           .arg(db.dialect().param(1, ColumnKind::Integer)),
                                       {other.value(0)})
                                 .value(0)
                                 .value(0)
                                 .toString();
        return QStringLiteral("Já existe um cliente ou fornecedor com o CNPJCPF \"%1\"%2%3. Cada "
                              "CNPJ ou CPF é cadastrado uma só vez")
            .arg(typed, storedAs(typed, stored),
                 name.isEmpty() ? QString() : QStringLiteral(": %1").arg(name));
    }
    if (table == QLatin1String("TES300"))
        return QStringLiteral("Já existe uma conta com o número \"%1\"%2. Informe outro número "
                              "para gravar a conta")
            .arg(typed, storedAs(typed, stored));
    // Only CRE200 and CAP100 reach this point, and any table other than CRE200 is named as Contas
    // a Pagar.
    return QStringLiteral("Já existe um título em %1 com o número \"%2\"%3. Informe outro número "
                          "para gravar o título")
        .arg(table == QLatin1String("CRE200") ? QStringLiteral("Contas a Receber")
                                              : QStringLiteral("Contas a Pagar"),
             typed, storedAs(typed, stored));
}

// "3 títulos a receber", "1 título a pagar", "nenhum título a receber".
QString titleCount(int count, const char *kind)
{
    // A count of 3 with kind "a receber" yields "3 títulos a receber", and a count of 0 yields
    // "nenhum título a receber".
    if (count == 0)
        return QStringLiteral("nenhum título %1").arg(QLatin1String(kind));
    return QStringLiteral("%1 %2 %3")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("título") : QStringLiteral("títulos"),
             QLatin1String(kind));
}

// Reads the first column of the first row. An empty result reads as 0 through the value()
// defaults.
int count(Database &db, const QString &sql, const QVector<QVariant> &params)
{
    return db.select(sql, params).value(0).value(0).toInt();
}

// Rows of `table` whose `column` names the party's tax number, mask, case and accents
// aside, as the title pages find a title's party.
int titlesOfParty(Database &db, const char *table, const QString &taxNumber)
{
    const Dialect &d = db.dialect();
    // Strips the mask from the stored CNPCPF in SQL, so both masked and unmasked stored numbers
    // match withoutMask(taxNumber).
    const QString number = withoutMaskSql(QStringLiteral("CNPCPF"));
    if (!d.hasUnfoldedForm())
        return count(
            db,
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                .arg(QLatin1String(table), d.textEquals(number, d.param(1, ColumnKind::Text))),
            {withoutMask(taxNumber)});
    // The numbers of plain ASCII, nearly all, are compared by the engine's NOCASE
    // against the folded number; only those holding anything else need the full fold.
    const QString folded = d.keyEquals(number, d.param(1, ColumnKind::Text));
    // The second subquery adds only the unfoldable numbers that the first did not match, through
    // NOT %2, so no row is counted twice. Parameter 1 is the folded unmasked number and parameter
    // 2 is the raw unmasked number.
    return count(db,
                 QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE %2) + (SELECT count(*) FROM "
                                "%1 WHERE %3 AND %4 AND NOT %2)")
                     .arg(QLatin1String(table), folded, d.unfoldableKey(QStringLiteral("CNPCPF")),
                          d.textEquals(number, d.param(2, ColumnKind::Text))),
                 {TextFold::folded(withoutMask(taxNumber)), withoutMask(taxNumber)});
}

// Counts the treasury movements posted to an account. Account numbers are not mask-blind, so no
// replace() is applied here.
int movementsOfAccount(Database &db, const QString &account)
{
    const Dialect &d = db.dialect();
    const QString numcon = QStringLiteral("NUMCON");
    if (!d.hasUnfoldedForm())
        return count(db,
                     QStringLiteral("SELECT count(*) FROM TES310 WHERE %1")
                         .arg(d.keyEquals(numcon, d.param(1, ColumnKind::Text))),
                     {account});
    // UNION, not UNION ALL, removes duplicate rowids, so a movement matched by both halves counts
    // once.
    return count(db,
                 QStringLiteral("SELECT count(*) FROM (SELECT rowid FROM TES310 WHERE %1 UNION "
                                "SELECT rowid FROM TES310 WHERE %2 AND %3)")
                     .arg(d.keyEquals(numcon, d.param(1, ColumnKind::Text)),
                          d.unfoldableKey(numcon),
                          d.textEquals(numcon, d.param(2, ColumnKind::Text))),
                 {TextFold::folded(account), account});
}

} // namespace

// Each entry gives the table, the column and whether the key is mask-blind; only PES085's tax
// number is. The vector is static, so the pointers that key() returns stay valid.
const QVector<Key> &keys()
{
    static const QVector<Key> all = {
        {"PES085", "CNPCPF", true},
        {"CRE200", "NUMTIT", false},
        {"CAP100", "NUMTIT", false},
        {"TES300", "NUMCON", false},
    };
    return all;
}

// Returns null for any table and column pair outside keys(). Both names are compared
// case-insensitively.
const Key *key(const QString &table, const QString &column)
{
    for (const Key &k : keys())
        if (table.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1String(k.column), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Removes '.', '/', '-' and space, so "45.821.937/0001-66" becomes "45821937000166".
QString withoutMask(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!QStringView(maskCharacters).contains(c))
            out += c;
    return out;
}

// Nests one replace() per mask character, four levels deep: replace(replace(replace(replace(X,
// '.', ''), '/', ''), '-', ''), ' ', '').
QString withoutMaskSql(const QString &sql)
{
    QString out = sql;
    for (const QChar c : QStringView(maskCharacters))
        out = QStringLiteral("replace(%1, %2, '')").arg(out, quoted(QString(c)));
    return out;
}

QStringList triggerStatements()
{
    return triggerStatements(Dialect::sqlite());
}

namespace {

// A server compares keys as the program's lookups do, accents included, since the
// folding lives in the database: one function per key judges both the inserts and
// the updates that change the key, and names the key in its refusal.
QStringList serverTriggerStatements(const Dialect &d)
{
    // For each key this emits three statements: the function and its INSERT and UPDATE triggers,
    // all CREATE OR REPLACE so that running them again rewrites them. The function judges an
    // insert, or an update whose old key was null or differs under keyOperand, and refuses if
    // another rowid holds an equal keyOperand.
    QStringList out;
    for (const Key &k : keys()) {
        const QString t = tableName(k);
        const QString c = columnName(k);
        // Lowercased because the server folds unquoted identifiers to lower case, giving for
        // example vodiri_chave_cre200_numtit.
        const QString function = QStringLiteral("vodiri_chave_%1_%2").arg(t, c).toLower();
        const QString mine = d.keyOperand(keySql(k, QStringLiteral("NEW.") + c));
        out << QStringLiteral(
                   "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                   "IF NEW.%3 IS NOT NULL AND (TG_OP = 'INSERT' OR OLD.%3 IS NULL OR %4 <> %5) "
                   "AND EXISTS (SELECT 1 FROM %2 WHERE %6 = %4 AND rowid <> NEW.rowid) THEN "
                   "RAISE EXCEPTION USING ERRCODE = 'unique_violation', MESSAGE = %7; END IF; "
                   "RETURN NEW; END $$")
                   .arg(function, t, c, mine, d.keyOperand(keySql(k, QStringLiteral("OLD.") + c)),
                        d.keyOperand(keySql(k, c)), quoted(refusal(k)));
        out << QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW "
                              "EXECUTE FUNCTION %3()")
                   .arg(triggerName(k, "INS"), t, function);
        out << QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE UPDATE OF %3 ON %2 FOR EACH "
                              "ROW EXECUTE FUNCTION %4()")
                   .arg(triggerName(k, "UPD"), t, c, function);
    }
    return out;
}

} // namespace

QStringList triggerStatements(const Dialect &d)
{
    // Any dialect other than SQLite gets the function-based server triggers.
    if (!d.isSqlite())
        return serverTriggerStatements(d);
    QStringList out;
    for (const Key &k : keys()) {
        const QString t = tableName(k);
        const QString c = columnName(k);
        // RAISE(ABORT, ...) fails the statement that fired the trigger and undoes that statement's
        // changes, with the quoted refusal as its message.
        const QString raise =
            QStringLiteral("BEGIN SELECT RAISE(ABORT, %1); END").arg(quoted(refusal(k)));
        // A null key is never judged, so any number of rows may leave the key null. IF NOT EXISTS
        // keeps a trigger that is already present.
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 WHEN NEW.%3 IS "
                              "NOT NULL AND %4 %5")
                   .arg(triggerName(k, "INS"), t, c, repeatExists(k, QString()), raise);
        // Only a key that changes is judged: a record of a file that holds repeats can
        // still be edited, and renaming it is how a repeat is resolved.
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %3 ON %2 WHEN "
                              "NEW.%3 IS NOT NULL AND (OLD.%3 IS NULL OR %4 <> %5 COLLATE NOCASE) "
                              "AND %6 %7")
                   .arg(triggerName(k, "UPD"), t, c, keySql(k, QStringLiteral("NEW.") + c),
                        keySql(k, QStringLiteral("OLD.") + c),
                        repeatExists(k, QStringLiteral(" AND rowid <> OLD.rowid")), raise);
    }
    return out;
}

// Builds eight names, two events for each of the four keys. The result is true only when the
// dialect's count query finds every one of them.
bool hasTriggers(Database &db)
{
    QVector<QVariant> names;
    for (const Key &k : keys())
        for (const char *event : {"INS", "UPD"})
            names << triggerName(k, event);
    return count(db, db.dialect().countObjects(QStringLiteral("trigger"), int(names.size())),
                 names) == names.size();
}

// names and values are the columns being written. original is the row as it was before, in the
// table's column order. A key that was not written, is null, or is unchanged under sameKey is
// skipped, which matches the update trigger. A repeat throws a DbError naming the other record.
void checkPost(Database &db, const TableInfo &table, qint64 rowId, const QStringList &names,
               const QVector<QVariant> &values, const QVector<QVariant> &original)
{
    for (const Key &k : keys()) {
        if (table.name != QLatin1String(k.table))
            continue;
        const int at = int(names.indexOf(columnName(k)));
        if (at < 0 || values.value(at).isNull())
            continue;
        const QString value = values.value(at).toString();
        // Reads the old key by the table's column position rather than by the position in names,
        // because original follows the table's layout.
        const QVariant before = original.value(table.indexOf(columnName(k)));
        if (!before.isNull() && sameKey(k, before.toString(), value))
            continue;
        const QVector<QVariant> other = otherWithKey(db, k, value, rowId);
        if (!other.isEmpty())
            throw DbError(repeatMessage(db, k, value, other));
    }
}

// Only parties and accounts are referenced by other rows. key() cannot return null here, because
// both columns are listed in keys().
void checkDelete(Database &db, const TableInfo &table, qint64 rowId)
{
    const bool party = table.name == QLatin1String("PES085");
    if (!party && table.name != QLatin1String("TES300"))
        return;
    const Key &k = *key(table.name, party ? QStringLiteral("CNPCPF") : QStringLiteral("NUMCON"));
    const QString value =
        db.select(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = %3")
                      .arg(columnName(k), table.name, db.dialect().param(1, ColumnKind::Integer)),
                  {rowId})
            .value(0)
            .value(0)
            .toString();
    // A record that repeats another's key leaves that one to what points to both, so
    // deleting it is how the repeat is resolved.
    if (value.isEmpty() || !otherWithKey(db, k, value, rowId).isEmpty())
        return;
    if (party) {
        // Both kinds of title are counted before refusing, so the message can state both numbers.
        const int receivables = titlesOfParty(db, "CRE200", value);
        const int payables = titlesOfParty(db, "CAP100", value);
        if (receivables + payables > 0)
            throw DbError(QStringLiteral("O cliente ou fornecedor de CNPJCPF \"%1\" não pode ser "
                                         "excluído: %2 e %3 apontam para ele. Exclua esses títulos "
                                         "ou troque o CNPJCPF deles antes")
                              .arg(value, titleCount(receivables, "a receber"),
                                   titleCount(payables, "a pagar")));
        return;
    }
    // Any movement still posted to the account blocks the delete, and the message uses the
    // singular wording when there is exactly one.
    const int movements = movementsOfAccount(db, value);
    if (movements > 0)
        throw DbError(
            QStringLiteral("A conta \"%1\" não pode ser excluída: %2. Exclua esses movimentos ou "
                           "troque a conta deles antes")
                .arg(value, movements == 1
                                ? QStringLiteral("há 1 movimento da tesouraria lançado nela")
                                : QStringLiteral("há %1 movimentos da tesouraria lançados nela")
                                      .arg(movements)));
}

// Groups each key by its ordered form, mask stripped for tax numbers, so spellings the engine
// folds together fall in one group. Only groups with more than one non-null row are kept, each
// reporting min() as its spelling and the row count.
QVector<Repeat> repeats(Database &db)
{
    QVector<Repeat> out;
    const Dialect &d = db.dialect();
    for (const Key &k : keys()) {
        const QString c = columnName(k);
        // The first column, as the engine lets its order be folded.
        const QString first = d.isSqlite() ? QStringLiteral("1") : QStringLiteral("min(%1)").arg(c);
        const auto rows =
            db.select(QStringLiteral("SELECT min(%2), count(*) FROM %1 WHERE %2 IS "
                                     "NOT NULL GROUP BY %3 HAVING count(*) > 1 ORDER "
                                     "BY %4")
                          .arg(tableName(k), c, d.orderText(keySql(k, c)), d.orderText(first)));
        for (const auto &row : rows)
            out.append({tableName(k), row.value(0).toString(), row.value(1).toInt()});
    }
    return out;
}

// Returns an empty string when nothing repeats, and the caller can treat that as no message.
QString repeatsMessage(const QVector<Repeat> &found)
{
    if (found.isEmpty())
        return QString();
    // A file full of repeats is named in part: the first ones say what to look for.
    constexpr int shown = 15;
    QStringList lines;
    for (const Repeat &r : found) {
        // At most 15 repeats are listed. With 20 found, 15 lines are shown followed by "e mais 5
        // chaves repetidas".
        if (lines.size() == shown)
            break;
        QString what;
        if (r.table == QLatin1String("PES085"))
            what = QStringLiteral("Clientes e Fornecedores: CNPJCPF");
        else if (r.table == QLatin1String("CRE200"))
            what = QStringLiteral("Contas a Receber: título");
        else if (r.table == QLatin1String("CAP100"))
            what = QStringLiteral("Contas a Pagar: título");
        else
            what = QStringLiteral("Contas: conta");
        lines << QStringLiteral("- %1 \"%2\" em %3 registros").arg(what, r.key).arg(r.count);
    }
    if (found.size() > shown)
        lines << QStringLiteral("- e mais %1 chaves repetidas").arg(found.size() - shown);
    return QStringLiteral("O arquivo tem chaves repetidas, gravadas antes desta versão do "
                          "sistema:\n\n%1\n\nNada foi alterado. Corrija ou exclua as repetições "
                          "nas telas de cadastro: enquanto o número de um título se repetir, a "
                          "baixa de um deles baixa todos os de mesmo número. Daqui em diante o "
                          "sistema não aceita chaves repetidas.")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace SchemaKeys
