/*
 * Reads OFX statement files into one BankStatement through libofx's callbacks. read turns off
 * libofx's console messages and calls readOne for each path. readOne normalises the text, writes
 * it to a temporary file, and lets onAccount and onLine fill the shared statement through a
 * Reading. It then checks that every STMTTRN line came back with a date and an amount, and gives
 * each new line its key. Accounts are found by key across files, so two files of one account add
 * to the same BankAccount, while positions restart with each file's own Reading.
 */
#include "bank/OfxFile.h"

#include "bank/OfxText.h"
#include "db/UserError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <libofx/libofx.h>

#include <ctime>

namespace {

// What the callbacks gather from one file.
struct Reading {
    BankStatement *statement = nullptr;
    // Index in statement.lines of this file's first line: the checks and the keys below touch only
    // lines from firstLine on.
    int firstLine = 0;
    // Keyed by the account id text that onLine reads, and counted within this file only.
    QHash<QString, int> positions; // lines seen so far, by account
};

QString text(const char *value, int valid)
{
    // A field libofx marks invalid gives an empty text, and its buffer is not read.
    return valid ? QString::fromUtf8(value).trimmed() : QString();
}

// A linear search by key. An unseen key is appended with the key as its label as well, so a line
// met before its account, or one with an empty key, still gets an index.
int accountIndex(BankStatement &statement, const QString &key)
{
    for (int i = 0; i < statement.accounts.size(); ++i)
        if (statement.accounts[i].key == key)
            return i;
    statement.accounts.append(BankAccount{key, key, false});
    return int(statement.accounts.size() - 1);
}

int onAccount(const OfxAccountData data, void *user)
{
    auto &reading = *static_cast<Reading *>(user);
    // An account without an id adds nothing here, but lines naming it still get an account through
    // accountIndex.
    if (!data.account_id_valid)
        return 0;
    const QString key = QString::fromUtf8(data.account_id).simplified();
    BankAccount &account = reading.statement->accounts[accountIndex(*reading.statement, key)];
    const QString number = text(data.account_number, data.account_number_valid);
    // Set afresh on each call, so the last account record of a key decides its type and label.
    account.creditCard =
        data.account_type_valid && data.account_type == OfxAccountData::OFX_CREDITCARD;
    // The account number is shown when the file gives one, and the bank's key otherwise.
    if (account.creditCard)
        account.label = QStringLiteral("cartão %1").arg(number.isEmpty() ? key : number);
    else
        account.label =
            QStringLiteral("banco %1, agência %2, conta %3")
                .arg(text(data.bank_id, data.bank_id_valid),
                     text(data.branch_id, data.branch_id_valid), number.isEmpty() ? key : number);
    return 0;
}

int onLine(const OfxTransactionData data, void *user)
{
    auto &reading = *static_cast<Reading *>(user);
    BankLine line;
    // Lines with no account id share the one account whose key is empty.
    const QString key =
        data.account_id_valid ? QString::fromUtf8(data.account_id).simplified() : QString();
    line.account = accountIndex(*reading.statement, key);
    if (data.date_posted_valid) {
        // The dates were reduced to their day: libofx puts it at 10:59 UTC.
        std::tm utc{};
        const time_t posted = data.date_posted;
        // Taking the UTC fields, not local time, keeps the day the file wrote whatever the
        // reader's time zone.
        gmtime_r(&posted, &utc);
        line.date = QDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    }
    line.amount = data.amount_valid ? Money::fromDouble(data.amount) : Money();
    // An invalid date is what readOne counts as incomplete, so a line without an amount is refused
    // there.
    if (!data.amount_valid)
        line.date = QDate(); // not whole: refused below
    line.fitid = text(data.fi_id, data.fi_id_valid);
    line.name = text(data.name, data.name_valid);
    line.memo = text(data.memo, data.memo_valid);
    line.checkNumber = text(data.check_number, data.check_number_valid);
    // operator[] starts a new account at 0, so its first line gets position 1.
    line.position = ++reading.positions[key];
    line.balance = OfxText::isBalance(line.description());
    reading.statement->lines.append(line);
    return 0;
}

// A line the bank gave no FITID, or the same FITID as another, is known by what it
// says and where it stands in its account's list.
QString hashKey(const BankLine &line)
{
    // The position tells apart identical lines of one account on one day: two equal fees at
    // positions 3 and 4 hash differently.
    const QString parts = QStringLiteral("%1|%2|%3|%4")
                              .arg(line.date.toString(Qt::ISODate))
                              .arg(line.amount.units())
                              .arg(line.description())
                              .arg(line.position);
    // The key is '#' followed by the first 20 hex digits of the SHA-1 of the parts.
    return QLatin1Char('#') +
           QString::fromLatin1(
               QCryptographicHash::hash(parts.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

} // namespace

BankStatement OfxFile::read(const QStringList &paths)
{
    // libofx writes its own messages to the console unless told not to.
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg =
        ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg =
            ofx_ERROR_msg = 0;
    // Every path adds to this one statement, in the order given. The first file that fails throws,
    // and nothing is returned.
    BankStatement statement;
    for (const QString &path : paths)
        readOne(path, statement);
    return statement;
}

void OfxFile::readOne(const QString &path, BankStatement &into)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Não foi possível ler o arquivo \"%1\" (%2). Nada foi "
                                       "gravado.")
                            .arg(name, file.errorString()));
    // normalised throws before any temporary file is made when the file is empty, is not OFX or
    // lacks its closing tag.
    const QByteArray text = OfxText::normalised(file.readAll(), path);

    // libofx reads files only.
    QTemporaryFile copy;
    // A short write counts as a failure too, so the parser never reads a partial copy.
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        throw UserError(QStringLiteral("Não foi possível preparar a leitura de \"%1\": a pasta "
                                       "temporária não aceita gravação (%2). Nada foi gravado.")
                            .arg(name, copy.errorString()));
    // Closed so libofx can open it by name. The QTemporaryFile still removes it when it leaves
    // scope.
    copy.close();

    Reading reading;
    reading.statement = &into;
    reading.firstLine = int(into.lines.size());
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_account_cb(context, onAccount, &reading);
    ofx_set_transaction_cb(context, onLine, &reading);
    // Its result says nothing useful: files that it reads whole may still return 1.
    libofx_proc_file(context, QFile::encodeName(copy.fileName()).constData(), OFX);
    libofx_free_context(context);

    const int expected = OfxText::lineCount(text);
    const int read = int(into.lines.size()) - reading.firstLine;
    int incomplete = 0;
    for (int i = reading.firstLine; i < into.lines.size(); ++i)
        if (!into.lines[i].date.isValid())
            ++incomplete;
    // An example: 10 STMTTRN tags, 8 lines read and one of them with no date or amount gives 2 + 1
    // = 3 unreadable lines. Extra lines beyond the count add nothing to that number.
    if (read != expected || incomplete > 0)
        throw UserError(QStringLiteral("O arquivo \"%1\" tem %2 lançamentos, mas %3 não puderam "
                                       "ser lidos por inteiro (data e valor). O arquivo está "
                                       "danificado ou fora do padrão OFX. Nada foi gravado.")
                            .arg(name)
                            .arg(expected)
                            .arg(std::max(expected - read, 0) + incomplete));

    // Keys: the FITID when the bank gave one that no other line of the account repeats.
    QHash<QPair<int, QString>, int> seen;
    for (int i = reading.firstLine; i < into.lines.size(); ++i)
        ++seen[{into.lines[i].account, into.lines[i].fitid}];
    for (int i = reading.firstLine; i < into.lines.size(); ++i) {
        BankLine &line = into.lines[i];
        // Two lines of one account with FITID "A" both get a hash key. The same FITID once in each
        // of two accounts stays the key in both.
        const bool unique = !line.fitid.isEmpty() && seen.value({line.account, line.fitid}) == 1;
        line.key = unique ? line.fitid : hashKey(line);
    }
    // Reached only when every check passed.
    into.files << path;
}
