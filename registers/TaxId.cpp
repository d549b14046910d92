/*
 * Checks Brazilian CPF and CNPJ tax numbers and formats them. check first normalizes the text,
 * then picks the kind by length: 11 for CPF, 14 for CNPJ. It then checks the characters and
 * rejects a number made of one repeated character. Last, it compares the final two characters with
 * the check digits computed from the rest. warning turns that result into a message, empty when
 * nothing is wrong.
 */
#include "registers/TaxId.h"

namespace TaxId {

namespace {

constexpr int CpfLength = 11;
constexpr int CnpjLength = 14;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// One check digit over `chars`, each worth its ASCII code minus 48 (so a digit is
// worth itself and 'A' 17), weighted from `firstWeight` downwards and wrapping from
// 2 back to `topWeight`.
int checkDigit(const QString &chars, int firstWeight, int topWeight)
{
    int sum = 0;
    int weight = firstWeight;
    for (const QChar c : chars) {
        sum += (c.unicode() - 48) * weight;
        // For a CNPJ the 12-character base is weighted 5, 4, 3, 2, then 9 down to 2. A CPF's
        // 9-digit base with weights 10 to 2 never wraps.
        weight = weight == 2 ? topWeight : weight - 1;
    }
    const int rest = sum % 11;
    // Worked CPF: base 111444777 with weights 10..2 sums to 162; 162 % 11 is 8, so the digit is 3.
    // The base plus 3, weighted 11..2, sums to 204, rest 6, digit 5: the check digits are 35. A
    // rest of 0 or 1 gives 0.
    return rest < 2 ? 0 : 11 - rest;
}

QString twoDigits(const QString &base, int firstWeight, int topWeight)
{
    const int first = checkDigit(base, firstWeight, topWeight);
    const int second = checkDigit(base + QString::number(first), firstWeight + 1, topWeight);
    return QString::number(first) + QString::number(second);
}

bool allEqual(const QString &number)
{
    // front needs a non-empty string; check only calls this after it has returned on the empty
    // case.
    return number.count(number.front()) == number.size();
}

} // namespace

QString normalized(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Spaces and the mask characters . / - are dropped and letters upper-cased, so
        // 284.617.395-00 becomes 28461739500.
        if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c.isSpace())
            continue;
        out += c.toUpper();
    }
    return out;
}

QString cpfCheckDigits(const QString &base)
{
    if (base.size() != CpfLength - 2)
        return QString();
    for (const QChar c : base)
        if (!isDigit(c))
            return QString();
    // CPF weights run 10..2 for the first digit and 11..2 for the second.
    return twoDigits(base, 10, 11);
}

QString cnpjCheckDigits(const QString &base)
{
    if (base.size() != CnpjLength - 2)
        return QString();
    for (const QChar c : base)
        if (!isDigit(c) && !isCapital(c))
            return QString();
    // CNPJ weights run 5..2 then 9..2 for the first digit, 6..2 then 9..2 for the
    // second.
    return twoDigits(base, 5, 9);
}

Result check(const QString &text)
{
    const QString n = normalized(text);
    if (n.isEmpty())
        return {Kind::None, Verdict::Empty};
    if (n.size() == CpfLength) {
        for (const QChar c : n)
            if (!isDigit(c))
                return {Kind::Cpf, Verdict::Characters};
        if (allEqual(n))
            return {Kind::Cpf, Verdict::AllEqual};
        return {Kind::Cpf,
                cpfCheckDigits(n.left(9)) == n.right(2) ? Verdict::Valid : Verdict::CheckDigits};
    }
    if (n.size() == CnpjLength) {
        // The first 12 may be digits or capital letters; the last two must be digits.
        for (int i = 0; i < n.size(); ++i)
            if (!isDigit(n[i]) && (i >= CnpjLength - 2 || !isCapital(n[i])))
                return {Kind::Cnpj, Verdict::Characters};
        if (allEqual(n))
            return {Kind::Cnpj, Verdict::AllEqual};
        return {Kind::Cnpj,
                cnpjCheckDigits(n.left(12)) == n.right(2) ? Verdict::Valid : Verdict::CheckDigits};
    }
    return {Kind::None, Verdict::Length};
}

QString warning(const QString &text)
{
    const Result r = check(text);
    // Kind is None only for Empty and Length, whose messages do not use name.
    const QString name = r.kind == Kind::Cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    switch (r.verdict) {
    case Verdict::Empty:
    case Verdict::Valid:
        return QString();
    case Verdict::CheckDigits:
        return name + QStringLiteral(" inválido: dígito verificador não confere");
    case Verdict::AllEqual:
        return name + QStringLiteral(" inválido: todos os dígitos iguais");
    case Verdict::Characters:
        return r.kind == Kind::Cpf
                   ? QStringLiteral("CPF inválido: só pode ter algarismos")
                   : QStringLiteral("CNPJ inválido: só pode ter letras e algarismos, e termina "
                                    "em dois algarismos");
    case Verdict::Length:
        break;
    }
    return QStringLiteral("CPF/CNPJ inválido: o CPF tem 11 dígitos e o CNPJ 14 caracteres");
}

QString masked(const QString &number)
{
    if (number.size() == CpfLength)
        return number.left(3) + '.' + number.mid(3, 3) + '.' + number.mid(6, 3) + '-' +
               number.right(2);
    if (number.size() == CnpjLength)
        return number.left(2) + '.' + number.mid(2, 3) + '.' + number.mid(5, 3) + '/' +
               number.mid(8, 4) + '-' + number.right(2);
    // Any other length comes back unchanged.
    return number;
}

} // namespace TaxId
