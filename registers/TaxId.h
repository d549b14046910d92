#pragma once

#include <QString>

// The Brazilian tax numbers that identify the parties: the CPF of a person (11
// digits) and the CNPJ of a company (14 characters; since July 2026 its first twelve
// may be capital letters as well as digits). Both end in two mod-11 check digits, so
// most typing mistakes show before a title is booked to the wrong party.
namespace TaxId {

enum class Kind { None, Cpf, Cnpj };

enum class Verdict {
    Empty,       // nothing typed: nothing to say
    Valid,       // the check digits agree
    CheckDigits, // the check digits do not agree
    AllEqual,    // 111.111.111-11 and the like pass the arithmetic but are never issued
    Characters,  // a letter in a CPF, or a character no CNPJ holds
    Length,      // neither the 11 of a CPF nor the 14 of a CNPJ
};

struct Result {
    Kind kind = Kind::None;
    Verdict verdict = Verdict::Empty;
};

// The number without its mask (dots, slash, hyphen, blanks), letters in capitals.
QString normalized(const QString &text);

// Which number the text is, by its length without the mask, and whether it holds.
Result check(const QString &text);

// The warning shown beside the entry; empty for a valid number or an empty entry.
QString warning(const QString &text);

// The two check digits of the first 9 characters of a CPF or the first 12 of a
// CNPJ (digits or capital letters). Empty when the base is not of that form.
QString cpfCheckDigits(const QString &base);
QString cnpjCheckDigits(const QString &base);

// The usual masks: 000.000.000-00 and 00.000.000/0000-00 (letters in place of
// digits for an alphanumeric CNPJ). Other texts are returned as given.
QString masked(const QString &number);

} // namespace TaxId
