#pragma once

#include "db/Money.h"

#include <QDate>
#include <QString>
#include <QVector>

// A bank's account as its statement file names it: bank, branch and account number,
// or the card number of a credit-card statement.
struct BankAccount {
    QString key;   // the bank's own identity of the account, stable from file to file
    QString label; // what the user reads: "Banco 0341, agência 1234, conta 56789-0"
    bool creditCard = false;
};

// One line of a statement, as the bank wrote it.
struct BankLine {
    int account = 0; // index into BankStatement::accounts
    QDate date;
    Money amount;  // with its sign: a credit is positive
    QString fitid; // the bank's line id, empty when the bank gave none
    QString name;
    QString memo;
    QString checkNumber;
    int position = 0; // 1, 2, ... within its account in the file
    // The line's identity in its account: the FITID, or a hash of the line where the
    // bank gave none (or repeated one), so that a second import finds it again.
    QString key;
    // A balance that the bank lists among the lines ("Saldo Anterior", "S A L D O"):
    // no money moved, so it is shown apart and never imported.
    bool balance = false;

    // NAME and MEMO as one text, each once.
    QString description() const;
};

struct BankStatement {
    QStringList files;
    QVector<BankAccount> accounts;
    QVector<BankLine> lines;
};
