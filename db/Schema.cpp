#include "db/Schema.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/SchemaKeys.h"
#include "db/SettlementHistory.h"
#include "db/TextFold.h"
#include "db/Vocabulary.h"

QString TableInfo::columnList() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnInfo &c : columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

int TableInfo::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace Schema {

namespace {

using K = ColumnKind;

QVector<ColumnInfo> titleColumns(bool payable)
{
    QVector<ColumnInfo> c = {
        {"NUMTIT", K::Text, "Título"},
        {"CNPCPF", K::Text, "CNPJCPF"},
        {"DATEMI", K::Date, "Data da Emissão"},
        {"VLRTIT", K::Amount, "Valor do Título", true},
        {"DATVEN", K::Date, "Data do Vencimento"},
        {"DATPRO", K::Date, "Vencimento Prorrogado"},
        // A quotient kept at its 15 significant digits, not a sum of money: stored as
        // computed, like a rate.
        {"JURDIA", K::Percent, "Valor Juros Dia"},
        {"VLRJUR", K::Amount, "Valor do Juros"},
        {"VLRMUL", K::Amount, "Valor da Multa"},
        {"VLRABT", K::Amount, "Valor de Abatimentos"},
        {"OBSTIT", K::Text, "Observações"},
        {"TIPTIT", K::Text, "Tipo"},
        {"SITTIT", K::Text, "Situação"},
    };
    if (payable)
        c.append({"CLAGAS", K::Text, "Classificação do Gasto"});
    c.append({
        {"DATBAI", K::Date, "Data da Baixa"},
        {payable ? "VLRPAG" : "VLRREC", K::Amount, "Valor Baixado"},
        {"NUMCON", K::Text, "Conta"},
        {"DOCLAN", K::Text, "Documento"},
        {"DATMOV", K::Date, "Data da NF Origem"},
        {"DTNEMI", K::Date, "Data de Emissão da NF"},
        {"NUMNFE", K::Integer, "NF de Origem"},
        {"NUMPAR", K::Integer, "Parcera Correspondente da NF Origem"},
    });
    return c;
}

QVector<TableInfo> buildTables()
{
    return {
        {"EMP001",
         {
             {"CNPCPF", K::Text, "CNPJCPF"},
             {"NOMEMP", K::Text, "Nome da Empresa"},
             {"TIPEMP", K::Text, "Tipo"},
             {"ENDEMP", K::Text, "Endereço"},
             {"NUMEND", K::Text, "NR"},
             {"CEPLOC", K::Text, "CEP"},
             {"BAIEND", K::Text, "Bairro"},
             {"CIDEND", K::Text, "Cidade"},
             {"SIGUFS", K::Text, "UF"},
             {"EMAEMP", K::Text, "E-mail da Empresa"},
             {"FONEMP", K::Text, "Fone"},
             {"JURMES", K::Percent, "Juros Mês"},
             {"MULEMP", K::Percent, "Multa"},
             {"USUSIS", K::Text, "Usuário do Sistema"},
             {"SENUSU", K::Text, "Senha de Acesso"},
         }},
        {"PES085",
         {
             {"TIPEMP", K::Text, "Tipo"},
             {"CNPCPF", K::Text, "CNPJCPF"},
             {"NOMEMP", K::Text, "Nome da Empresa"},
             {"CEPLOC", K::Text, "CEP"},
             {"ENDEMP", K::Text, "Endereço"},
             {"NUMEND", K::Text, "NR"},
             {"BAIEND", K::Text, "Bairro"},
             {"CIDEND", K::Text, "Cidade"},
             {"SIGUFS", K::Text, "UF"},
             {"EMAEMP", K::Text, "E-mail da Empresa"},
             {"FONEMP", K::Text, "Fone"},
             {"JURMES", K::Percent, "Juros Mês"},
             {"MULEMP", K::Percent, "Multa"},
             {"PESCT1", K::Text, "Contato 1"},
             {"FONCT1", K::Text, "Fone Contato 1"},
             {"EMACT1", K::Text, "E-mail Contato 1"},
             {"PESCT2", K::Text, "Contato 2"},
             {"FONCT2", K::Text, "Fone Contato 2"},
             {"EMACT2", K::Text, "E-mail Contato 2"},
         }},
        {"CRE200", titleColumns(false)},
        {"CAP100", titleColumns(true)},
        {"TES300",
         {
             {"NUMCON", K::Text, "Conta"},
             {"DESCON", K::Text, "Descrição"},
             {"DATABE", K::Date, "Data de Abertura"},
             {"SALINI", K::Amount, "Saldo Inicial"},
             {"OBSCON", K::Text, "Observação"},
         }},
        {"TES310",
         {
             {"NUMCON", K::Text, "Conta"},
             {"DATMOV", K::Date, "Data do Movimento"},
             {"DOCLAN", K::Text, "Documento"},
             {"TIPMOV", K::Text, "Tipo de Movimentação"},
             {"CREDEB", K::Text, "Credito/Debito"},
             {"VLRMOV", K::Amount, "Valor do Movimento"},
             {"HISMOV", K::Text, "Hitórico"},
             {"CONMOV", K::Text, "Conciliado"},
             {"EMICHE", K::Text, "Emissão de Cheque"},
         }},
    };
}

QString storageType(const Dialect &d, ColumnKind kind)
{
    if (!d.isSqlite()) {
        // Amounts to the ten-thousandth, as Money keeps them; rates as computed.
        switch (kind) {
        case K::Amount:
            return QStringLiteral("NUMERIC(15,4)");
        case K::Percent:
            return QStringLiteral("NUMERIC");
        case K::Integer:
            return QStringLiteral("BIGINT");
        case K::Date:
            return QStringLiteral("DATE");
        case K::Text:
            break;
        }
        return QStringLiteral("TEXT");
    }
    switch (kind) {
    case K::Amount:
    case K::Percent:
        return QStringLiteral("REAL");
    case K::Integer:
        return QStringLiteral("INTEGER");
    case K::Text:
    case K::Date:
        break;
    }
    return QStringLiteral("TEXT");
}

// The letters of the scripts the books are written in (Latin with its accents and
// ligatures, Greek, Cyrillic, the combining accents, punctuation, currency and
// letter-like signs): each beside the letter TextFold folds it to, as SQL literals.
std::pair<QString, QString> foldedLetters()
{
    static const std::pair<char32_t, char32_t> ranges[] = {
        {0x0080, 0x052F}, {0x1E00, 0x1FFF}, {0x2000, 0x214F}};
    QString from, to;
    for (const auto &[first, last] : ranges)
        for (char32_t c = first; c <= last; ++c) {
            const char32_t f = TextFold::fold(c);
            from += QString::fromUcs4(&c, 1);
            to += QString::fromUcs4(&f, 1);
        }
    const auto literal = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) +
               QLatin1Char('\'');
    };
    return {literal(from), literal(to)};
}

// What a server needs to compare text as the program does: the folding in SQL,
// and trigram indexes for the searches of a text anywhere in a field.
//
// vodiri_fold_full strips accents through the server's unaccent dictionary and lowers the
// case, which is what TextFold does for most letters, quickly. Where the dictionary
// or the server's lower case part ways with TextFold (ß, æ, ð, þ, œ, ł, đ, ª, º, the
// typographic quotes and dashes, a final sigma, ...), the text is first translated
// letter by letter to TextFold's letters. A letter that the dictionary would change
// again (TextFold keeps ß, the dictionary makes it "ss") travels through a code
// point of the private use plane 15 and is put back after the dictionary. Which
// letters part ways is asked of the server itself when the function is made, so it
// follows the dictionary the server has.
QStringList serverFunctions()
{
    const auto [from, to] = foldedLetters();
    const QString fold = QStringLiteral(
        "lower(public.unaccent('public.unaccent'::regdictionary, %1) COLLATE \"und-x-icu\")");
    return {
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS unaccent"),
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"),
        // The schema-qualified, two-argument unaccent does not depend on the search
        // path, which is what lets the function be IMMUTABLE (and indexed).
        QStringLiteral(
            "DO $fold$ DECLARE src text := %1; dst text := %2; c text; want text; "
            "gate text := ''; pre_from text := ''; pre_to text := ''; post_from text := ''; "
            "post_to text := ''; k int; "
            "BEGIN "
            "FOR i IN 1 .. length(src) LOOP "
            "c := substr(src, i, 1); want := substr(dst, i, 1); "
            // Alone and inside a word, where a lower case may depend on its place.
            "IF %3 IS DISTINCT FROM want OR %4 IS DISTINCT FROM 'a' || want THEN "
            "gate := gate || c; pre_from := pre_from || c; "
            "IF %5 = 'a' || want THEN pre_to := pre_to || want; "
            "ELSE k := strpos(post_to, want); "
            "IF k = 0 THEN post_to := post_to || want; k := length(post_to); "
            "post_from := post_from || chr(983039 + k); END IF; "
            "pre_to := pre_to || substr(post_from, k, 1); END IF; "
            "END IF; END LOOP; "
            "IF gate = '' THEN EXECUTE format($f$CREATE OR REPLACE FUNCTION vodiri_fold_full(t "
            "text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $b$ SELECT %6 "
            "$b$$f$); "
            "ELSE EXECUTE format($f$CREATE OR REPLACE FUNCTION vodiri_fold_full(t text) RETURNS "
            "text "
            "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $b$ SELECT CASE WHEN t ~ %L THEN "
            "translate(%7, %L, %L) ELSE %6 END $b$$f$, '[' || gate || ']', pre_from, pre_to, "
            "post_from, post_to); END IF; "
            "END $fold$")
            .arg(from, to, fold.arg(QStringLiteral("c")), fold.arg(QStringLiteral("'a' || c")),
                 fold.arg(QStringLiteral("'a' || want")), fold.arg(QStringLiteral("t")),
                 fold.arg(QStringLiteral("translate(t, %L, %L)"))),
        // The dictionary cannot be called from a function that the planner writes
        // into the statement, so vodiri_fold_full costs a call of its own on every
        // row: 3.5 µs, a third of a second for the situations of 100 000 titles. A
        // text of ASCII letters alone (nearly every situation, kind and key) folds
        // to its lower case, which vodiri_fold gives without the call; the planner
        // writes it into each statement (and into the indexes' expressions alike).
        // Only a UTF-8 database tells ASCII by its length in bytes. The full fold is
        // named with its schema so that a restore by pg_dump, which empties the
        // search path, can rebuild the indexes.
        QStringLiteral(
            "DO $wrap$ BEGIN IF current_setting('server_encoding') = 'UTF8' THEN "
            "EXECUTE format($f$CREATE OR REPLACE FUNCTION vodiri_fold(t text) RETURNS text "
            "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $b$ SELECT (CASE WHEN octet_length(t) = "
            "length(t) THEN lower(t COLLATE \"C\") ELSE %I.vodiri_fold_full(t) END) COLLATE "
            "\"default\" $b$$f$, current_schema()); "
            "ELSE EXECUTE format($f$CREATE OR REPLACE FUNCTION vodiri_fold(t text) RETURNS text "
            "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $b$ SELECT %I.vodiri_fold_full(t) "
            "$b$$f$, current_schema()); END IF; END $wrap$")};
}

// On a server every statement that writes a table of the books, whatever program
// runs it, first takes the writers' lock (so that a tool's write cannot interleave
// with the program's and deadlock on the daily totals) and moves on the change
// counter that the program's caches key on.
QStringList serverWriteStatements()
{
    QStringList out{
        QStringLiteral("CREATE TABLE IF NOT EXISTS VODIRI_ALTERACAO (CONTADOR BIGINT NOT NULL)"),
        QStringLiteral("INSERT INTO VODIRI_ALTERACAO (CONTADOR) SELECT 0 WHERE NOT EXISTS "
                       "(SELECT 1 FROM VODIRI_ALTERACAO)"),
        QStringLiteral("CREATE OR REPLACE FUNCTION vodiri_escrita() RETURNS trigger LANGUAGE "
                       "plpgsql AS $$ BEGIN PERFORM pg_advisory_xact_lock(%1); UPDATE "
                       "VODIRI_ALTERACAO SET CONTADOR = CONTADOR + 1; RETURN NULL; END $$")
            .arg(serverWriterLock)};
    for (const TableInfo &t : tables())
        out << QStringLiteral("CREATE OR REPLACE TRIGGER TR_%1_ESCRITA BEFORE INSERT OR UPDATE OR "
                              "DELETE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION vodiri_escrita()")
                   .arg(t.name);
    return out;
}

} // namespace

const QVector<TableInfo> &tables()
{
    static const QVector<TableInfo> all = buildTables();
    return all;
}

const TableInfo *table(const QString &name)
{
    for (const TableInfo &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList createStatements()
{
    return createStatements(Dialect::sqlite());
}

QStringList createStatements(const Dialect &d)
{
    QStringList out;
    const bool lite = d.isSqlite();
    if (!lite)
        out << serverFunctions();
    for (const TableInfo &t : tables()) {
        QStringList cols;
        for (const ColumnInfo &c : t.columns) {
            QString def = c.name + QLatin1Char(' ') + storageType(d, c.kind);
            // Dates are kept as ISO text so that the engine compares them in
            // calendar order; the check keeps other text out of the column.
            if (lite && c.kind == K::Date)
                def += QStringLiteral(" CHECK (%1 IS NULL OR (length(%1) = 10 AND %1 GLOB "
                                      "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'))")
                           .arg(c.name);
            cols << def;
        }
        if (lite) {
            out << QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(t.name, cols.join(", "));
        } else {
            // A server's table has no hidden row identity: this column is it, in
            // insertion order, under the name the program uses for it.
            cols << QStringLiteral("rowid BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
            out << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(", "));
        }
    }
    out << indexStatements(d);
    out << dailyTotalsStatements(d);
    out << SchemaKeys::triggerStatements(d);
    out << SettlementHistory::createStatements(d);
    out << bankLinesStatements(d);
    if (!lite)
        out << serverWriteStatements();
    out << d.setVersion(version);
    return out;
}

namespace {

// A row's amount, as the sums over the rows count it: a missing one adds nothing.
QString rowUnits(const Dialect &d, const TotalsSource &s, const char *row)
{
    return QStringLiteral("COALESCE(%1, 0)")
        .arg(d.unitsOf(QStringLiteral("%1.%2").arg(QLatin1String(row), QLatin1String(s.amount))));
}

// The row's contribution; a missing text is a text that matches nothing.
QString totalsValues(const Dialect &d, const TotalsSource &s, const char *row)
{
    return QStringLiteral("'%1', %2.%3, COALESCE(%2.%4, ''), %5")
        .arg(QLatin1String(s.table), QLatin1String(row), QLatin1String(s.day),
             QLatin1String(s.kind), rowUnits(d, s, row));
}

QString totalsAdd(const Dialect &d, const TotalsSource &s, const char *row)
{
    // SQLite takes the table's only key as the conflict; a server is told it.
    const QString conflict = d.isSqlite()
                                 ? QStringLiteral("ON CONFLICT DO UPDATE SET UNIDADES = UNIDADES")
                                 : QStringLiteral("ON CONFLICT (ORIGEM, DIA, SITUACAO) DO UPDATE "
                                                  "SET UNIDADES = %1.UNIDADES")
                                       .arg(QLatin1String(dailyTotalsTable));
    return QStringLiteral("INSERT INTO %1 (ORIGEM, DIA, SITUACAO, UNIDADES) SELECT %2 WHERE "
                          "%3.%4 IS NOT NULL %5 + excluded.UNIDADES;")
        .arg(QLatin1String(dailyTotalsTable), totalsValues(d, s, row), QLatin1String(row),
             QLatin1String(s.day), conflict);
}

QString totalsRemove(const Dialect &d, const TotalsSource &s, const char *row)
{
    // A row without a date was never counted, and DIA = NULL matches nothing.
    return QStringLiteral("UPDATE %1 SET UNIDADES = UNIDADES - %2 WHERE ORIGEM = '%3' AND DIA = "
                          "%4.%5 AND SITUACAO = COALESCE(%4.%6, '');")
        .arg(QLatin1String(dailyTotalsTable), rowUnits(d, s, row), QLatin1String(s.table),
             QLatin1String(row), QLatin1String(s.day), QLatin1String(s.kind));
}

QString totalsFunction(const TotalsSource &s)
{
    return QStringLiteral("vodiri_resumo_%1").arg(QString::fromLatin1(s.table).toLower());
}

QString triggerName(const TotalsSource &s, const char *event);

// On a server the triggers run one function per table, which tells the events apart;
// the triggers keep their names and events, so the same question finds them.
QStringList serverDailyTotals(const Dialect &d)
{
    QStringList out = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ORIGEM TEXT NOT NULL, DIA DATE NOT NULL, "
                       "SITUACAO TEXT NOT NULL, UNIDADES BIGINT NOT NULL, PRIMARY KEY (ORIGEM, "
                       "DIA, SITUACAO))")
            .arg(QLatin1String(dailyTotalsTable))};
    for (const TotalsSource &s : totalsSources) {
        out << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                              "AS $$ BEGIN IF TG_OP IN ('DELETE', 'UPDATE') THEN %2 END IF; IF "
                              "TG_OP IN ('INSERT', 'UPDATE') THEN %3 END IF; RETURN NULL; END $$")
                   .arg(totalsFunction(s), totalsRemove(d, s, "OLD"), totalsAdd(d, s, "NEW"));
        const QString run =
            QStringLiteral("FOR EACH ROW EXECUTE FUNCTION %1()").arg(totalsFunction(s));
        out << QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER INSERT ON %2 %3")
                   .arg(triggerName(s, "INS"), QLatin1String(s.table), run);
        out << QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER DELETE ON %2 %3")
                   .arg(triggerName(s, "DEL"), QLatin1String(s.table), run);
        out << QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER UPDATE OF %3, %4, %5 ON %2 %6")
                   .arg(triggerName(s, "UPD"), QLatin1String(s.table), QLatin1String(s.day),
                        QLatin1String(s.kind), QLatin1String(s.amount), run);
    }
    return out;
}

QString triggerName(const TotalsSource &s, const char *event)
{
    return QStringLiteral("TR_%1_RESUMO_%2").arg(QLatin1String(s.table), QLatin1String(event));
}

} // namespace

QStringList dailyTotalsStatements(const Dialect &d)
{
    if (!d.isSqlite())
        return serverDailyTotals(d);
    QStringList out = {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (ORIGEM TEXT NOT NULL, DIA TEXT NOT NULL, SITUACAO "
            "TEXT NOT NULL, UNIDADES INTEGER NOT NULL, PRIMARY KEY (ORIGEM, DIA, SITUACAO)) "
            "WITHOUT ROWID")
            .arg(QLatin1String(dailyTotalsTable))};
    for (const TotalsSource &s : totalsSources) {
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN %3 END")
                   .arg(triggerName(s, "INS"), QLatin1String(s.table), totalsAdd(d, s, "NEW"));
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 BEGIN %3 END")
                   .arg(triggerName(s, "DEL"), QLatin1String(s.table), totalsRemove(d, s, "OLD"));
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %3, %4, %5 ON %2 "
                              "BEGIN %6 %7 END")
                   .arg(triggerName(s, "UPD"), QLatin1String(s.table), QLatin1String(s.day),
                        QLatin1String(s.kind), QLatin1String(s.amount), totalsRemove(d, s, "OLD"),
                        totalsAdd(d, s, "NEW"));
    }
    return out;
}

bool hasDailyTotals(Database &db)
{
    QVector<QVariant> names = {QLatin1String(dailyTotalsTable)};
    for (const TotalsSource &s : totalsSources)
        for (const char *event : {"INS", "DEL", "UPD"})
            names << triggerName(s, event);
    const auto found = db.select(db.dialect().countObjects(QString(), int(names.size())), names);
    return found.value(0).value(0).toInt() == names.size();
}

QStringList dailyTotalsRefill(const Dialect &d)
{
    QStringList out = {QStringLiteral("DELETE FROM %1").arg(QLatin1String(dailyTotalsTable))};
    for (const TotalsSource &s : totalsSources)
        out << QStringLiteral("INSERT INTO %1 (ORIGEM, DIA, SITUACAO, UNIDADES) SELECT '%2', T.%3, "
                              "COALESCE(T.%4, ''), SUM(%5) FROM %2 AS T WHERE T.%3 IS NOT NULL "
                              "GROUP BY 2, 3")
                   .arg(QLatin1String(dailyTotalsTable), QLatin1String(s.table),
                        QLatin1String(s.day), QLatin1String(s.kind), rowUnits(d, s, "T"));
    return out;
}

QStringList bankLinesStatements(const Dialect &d)
{
    if (!d.isSqlite())
        return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CONTA_BANCO TEXT NOT NULL, FITID "
                               "TEXT NOT NULL, NUMCON TEXT NOT NULL, DATMOV DATE, VLRMOV "
                               "NUMERIC(15,4), HISMOV TEXT, DESTINO TEXT, IMPORTADO TEXT, PRIMARY "
                               "KEY (CONTA_BANCO, FITID))")
                    .arg(QLatin1String(bankLinesTable))};
    // CONTA_BANCO is the bank's own name of the account (bank, branch and account,
    // or the card); DATMOV, VLRMOV and HISMOV keep the line as the bank gave it, with
    // its sign, and DESTINO what the import made of it.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CONTA_BANCO TEXT NOT NULL, FITID TEXT "
                           "NOT NULL, NUMCON TEXT NOT NULL, DATMOV TEXT, VLRMOV REAL, HISMOV "
                           "TEXT, DESTINO TEXT, IMPORTADO TEXT, PRIMARY KEY (CONTA_BANCO, FITID)) "
                           "STRICT, WITHOUT ROWID")
                .arg(QLatin1String(bankLinesTable))};
}

bool isKeyColumn(const QString &table, const QString &column)
{
    static const QStringList keys = {"PES085.CNPCPF", "CRE200.NUMTIT", "CRE200.CNPCPF",
                                     "CRE200.NUMCON", "CRE200.DOCLAN", "CAP100.NUMTIT",
                                     "CAP100.CNPCPF", "CAP100.NUMCON", "CAP100.DOCLAN",
                                     "TES300.NUMCON", "TES310.NUMCON", "TES310.DOCLAN"};
    return keys.contains(table.toUpper() + QLatin1Char('.') + column.toUpper());
}

QString unfoldableCondition(const QString &column)
{
    return Dialect::sqlite().unfoldableKey(column);
}

namespace {

// A server's indexes hold the keys folded, as the lookups compare them (one index
// serves every key), the party and account keys also in ASCII lower case for the
// joins, and the names and histories as trigrams for the searches of a text
// anywhere in them.
QStringList serverIndexStatements(const Dialect &d)
{
    QStringList out;
    for (const TableInfo &t : tables())
        for (const ColumnInfo &c : t.columns)
            if (isKeyColumn(t.name, c.name))
                out << QStringLiteral("IX_%1_%2 ON %1 ((%3))")
                           .arg(t.name, c.name, d.keyOperand(c.name));
    // The titles' side of their joins with the parties and with the movements, so
    // that a search that finds a few parties by name reaches their titles through
    // an index rather than a walk over every title.
    for (const char *title : {"CRE200", "CAP100"})
        for (const char *column : {"CNPCPF", "DOCLAN"})
            out << QStringLiteral("IX_%1_%2_JUNCAO ON %1 ((%3))")
                       .arg(QLatin1String(title), QLatin1String(column),
                            d.joinOperand(QLatin1String(column)));
    out << QStringLiteral("IX_PES085_CNPCPF_JUNCAO ON PES085 ((%1))")
               .arg(d.joinOperand(QStringLiteral("CNPCPF")))
        << QStringLiteral("IX_TES300_NUMCON_JUNCAO ON TES300 ((%1))")
               .arg(d.joinOperand(QStringLiteral("NUMCON")))
        // The account's own number rides along, so that an account's balance up to a
        // day is summed from the index alone, as on the file.
        << QStringLiteral(
               "IX_TES310_CONTA ON TES310 ((%1), DATMOV, CREDEB, VLRMOV) INCLUDE (NUMCON)")
               .arg(d.joinOperand(QStringLiteral("NUMCON")))
        << QStringLiteral("IX_CRE200_DIA ON CRE200 (DATVEN, SITTIT, VLRTIT)")
        << QStringLiteral("IX_CAP100_DIA ON CAP100 (DATVEN, SITTIT, VLRTIT)")
        << QStringLiteral("IX_TES310_DIA ON TES310 (DATMOV, CREDEB, VLRMOV)");
    for (const char *trigrams : {"PES085 NOMEMP", "TES310 HISMOV"}) {
        const QStringList tc = QString::fromLatin1(trigrams).split(QLatin1Char(' '));
        out << QStringLiteral("TX_%1_%2 ON %1 USING gin (vodiri_fold(%2) gin_trgm_ops)")
                   .arg(tc[0], tc[1]);
    }
    for (QString &s : out)
        s.prepend(QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    // The planner cannot see through the folding of a situation or a type, and took
    // "open or received" to be a handful of titles in the year: told how the folded
    // texts are spread, it reads a year's titles in one pass instead of sending
    // helpers after them.
    for (const char *title : {"CRE200", "CAP100"})
        for (const char *column : {"SITTIT", "TIPTIT"})
            out << QStringLiteral("CREATE STATISTICS IF NOT EXISTS ST_%1_%2 ON (%3) FROM %1")
                       .arg(QLatin1String(title), QLatin1String(column),
                            d.foldedOperand(QLatin1String(column)));
    return out;
}

} // namespace

QStringList indexStatements()
{
    return indexStatements(Dialect::sqlite());
}

QStringList indexStatements(const Dialect &d)
{
    if (!d.isSqlite())
        return serverIndexStatements(d);
    // The joins between titles and parties, and between movements and accounts or
    // titles, compare their keys folding ASCII case; these indexes serve them, the
    // key lookups and the date ranges of the pages and reports. The date indexes and
    // the movements' account index also carry the kind and the amount, so that the
    // sums by day (the check of the daily totals) and an account's balance up to a
    // day (a statement's opening balance) are read from the index alone.
    QStringList out = {
        "IX_PES085_CNPCPF ON PES085 (CNPCPF COLLATE NOCASE)",
        "IX_CRE200_NUMTIT ON CRE200 (NUMTIT COLLATE NOCASE)",
        "IX_CRE200_CNPCPF ON CRE200 (CNPCPF COLLATE NOCASE)",
        "IX_CRE200_DIA ON CRE200 (DATVEN, SITTIT, VLRTIT)",
        "IX_CRE200_NUMCON ON CRE200 (NUMCON COLLATE NOCASE, DOCLAN COLLATE NOCASE)",
        "IX_CAP100_NUMTIT ON CAP100 (NUMTIT COLLATE NOCASE)",
        "IX_CAP100_CNPCPF ON CAP100 (CNPCPF COLLATE NOCASE)",
        "IX_CAP100_DIA ON CAP100 (DATVEN, SITTIT, VLRTIT)",
        "IX_CAP100_NUMCON ON CAP100 (NUMCON COLLATE NOCASE, DOCLAN COLLATE NOCASE)",
        "IX_TES300_NUMCON ON TES300 (NUMCON COLLATE NOCASE)",
        "IX_TES310_CONTA ON TES310 (NUMCON COLLATE NOCASE, DATMOV, CREDEB, VLRMOV)",
        "IX_TES310_DIA ON TES310 (DATMOV, CREDEB, VLRMOV)",
        "IX_TES310_DOCLAN ON TES310 (DOCLAN COLLATE NOCASE)",
    };
    for (const TableInfo &t : tables())
        for (const ColumnInfo &c : t.columns)
            if (isKeyColumn(t.name, c.name))
                out << QStringLiteral("IX_%1_%2_UNFOLDED ON %1 (%2) WHERE %3")
                           .arg(t.name, c.name, d.unfoldableKey(c.name));
    for (QString &s : out)
        s.prepend(QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    return out;
}

namespace {

// Indexes of earlier layouts that a wider one of the current layout replaced.
QStringList replacedIndexStatements()
{
    QStringList out;
    for (const char *name :
         {"IX_CRE200_DATVEN", "IX_CAP100_DATVEN", "IX_TES310_NUMCON", "IX_TES310_DATMOV"})
        out << QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(name));
    return out;
}

} // namespace

bool upgrade(Database &db)
{
    const Dialect &d = db.dialect();
    // A server's tables laid out by hand have no version yet.
    const bool versioned = d.isSqlite() || !db.select(d.tableExists(d.param(1, ColumnKind::Text)),
                                                      {QStringLiteral("VODIRI_VERSAO")})
                                                .isEmpty();
    const int current = versioned ? db.select(d.versionQuery()).value(0).value(0).toInt() : 0;
    const bool totals = hasDailyTotals(db);
    const bool keyTriggers = SchemaKeys::hasTriggers(db);
    const bool history = SettlementHistory::exists(db);
    if (current >= version && totals && keyTriggers && history)
        return false;
    // Indexes, the daily totals and the key triggers are added, the rows are
    // untouched; a file that cannot be written (read-only medium, locked by another
    // copy) is used as it is. The totals are computed afresh from the rows, in the
    // same transaction that creates their triggers, so no write slips between the
    // two. A current file that lost some of them (a tool that rebuilt a table drops
    // its triggers) is mended the same way. Keys that the file already repeats stay:
    // the key triggers judge only what is written from now on.
    QStringList statements = replacedIndexStatements();
    // A server's folding and its writers' lock come before anything that uses them.
    if (!d.isSqlite())
        statements = serverFunctions() + serverWriteStatements() + statements;
    statements << indexStatements(d);
    if (!totals)
        statements << dailyTotalsStatements(d) << dailyTotalsRefill(d);
    statements << SchemaKeys::triggerStatements(d);
    // The settlements made from now on are recorded; earlier ones have no record.
    statements << SettlementHistory::createStatements(d);
    statements << bankLinesStatements(d);
    statements << d.setVersion(version);
    try {
        db.beginImmediate();
        for (const QString &sql : statements)
            db.exec(sql);
        db.commit();
    } catch (const DbError &) {
        db.rollback();
        return false;
    }
    if (current < 5) {
        // The planner learns the tables' sizes and how selective the indexes are (so
        // it walks the 2 000 parties rather than the 100 000 titles of a join); a
        // sample of each index is enough, which takes a fraction of a second on ten
        // years of data. Version 5 replaced some indexes, whose figures are learnt
        // anew.
        try {
            for (const QString &sql : d.analyze())
                db.exec(sql);
        } catch (const DbError &) {
        }
    }
    return !keyTriggers;
}

QStringList companyTypes()
{
    return {"Jurídica", "Física"};
}

QStringList states()
{
    return {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
}

QStringList titleTypes()
{
    return storedTexts(TitleType::all);
}

QStringList receivableSituations()
{
    return storedTexts(Situation::receivable);
}

QStringList payableSituations()
{
    return storedTexts(Situation::payable);
}

QStringList expenseClasses()
{
    return storedTexts(ExpenseClass::all);
}

QStringList movementTypes()
{
    return storedTexts(MovementType::all);
}

QStringList creditDebit()
{
    return storedTexts(Sign::all);
}

QStringList yesNo()
{
    return storedTexts(Reconciled::all);
}

} // namespace Schema
