#pragma once

#include "bank/BankStatement.h"

#include <QStringList>

// Bank statement files in OFX (1.x SGML and 2.x XML, bank and credit-card
// statements), read by libofx, the parser GnuCash and KMyMoney use. libofx reads a
// file and calls back for each account and line; this is the one place that speaks
// to it. The text is normalised first (OfxText), and every line the file holds must
// come back from the parser with its date and amount, so nothing is left out unseen.
class OfxFile
{
public:
    // Every account and line of the files, in file order. Throws UserError, naming
    // the file, when one cannot be read, is not OFX, was cut short or holds a line
    // that the parser could not read whole.
    static BankStatement read(const QStringList &paths);

private:
    static void readOne(const QString &path, BankStatement &into);
};
