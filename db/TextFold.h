#pragma once

#include <QByteArray>
#include <QString>

// Case- and accent-blind text comparison, as the users expect of their searches:
// "JOÃO" equals "joão" and "Joao". Works on UTF-8 straight from the engine so
// that a scan of a large table allocates nothing per row.
namespace TextFold {

// Folds one code point: lower case without accent for Latin letters, the case
// folding of Unicode for the rest.
char32_t fold(char32_t c);

// Folded copy of a text (for tests and for the C++ side of comparisons).
QString folded(const QString &text);

// SQL LIKE: '%' any run, '_' any one character, optional escape character.
bool like(const char *pattern, int patternLen, const char *text, int textLen, char32_t escape = 0);
bool like(const QString &pattern, const QString &text);

// Does `text` begin with `prefix`, folded?
bool startsWith(const char *text, int textLen, const char *prefix, int prefixLen);

// Collation order: folded comparison, so JOÃO and joão are equal and Álvaro
// sorts before Bruno.
int compare(const char *a, int aLen, const char *b, int bLen);
int compare(const QString &a, const QString &b);

} // namespace TextFold
