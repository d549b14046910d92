#include "db/TextFold.h"

#include <QChar>
#include <QList>

#include <array>

namespace TextFold {

namespace {

// Latin-1 supplement, U+00C0..U+00FF, folded to plain lower-case letters.
constexpr char latin1Fold[64] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', // C0-CF
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   0,   // D0-DF
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', // E0-EF
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y', // F0-FF
};

// Decodes one UTF-8 sequence; malformed bytes are taken one by one as Latin-1.
inline char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char c = *p;
    if (c < 0x80) {
        ++p;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++p;
        return c;
    }
    if (end - p <= extra) {
        ++p;
        return c;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return c;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra + 1;
    return cp;
}

inline char32_t foldedAt(const unsigned char *&p, const unsigned char *end)
{
    return fold(decode(p, end));
}

enum class Token { Literal, One, Run, Bad };

// Reads one element of a LIKE pattern: '%', '_', or a character (folded), taken
// literally after the escape character. An escape at the very end is a malformed
// pattern, which matches nothing.
inline Token readToken(const unsigned char *&p, const unsigned char *pe, char32_t escape,
                       char32_t &literal)
{
    const char32_t c = decode(p, pe);
    if (escape && c == escape) {
        if (p >= pe)
            return Token::Bad;
        literal = fold(decode(p, pe));
        return Token::Literal;
    }
    if (c == U'%')
        return Token::Run;
    if (c == U'_')
        return Token::One;
    literal = fold(c);
    return Token::Literal;
}

// Greedy match that remembers only the last '%': on a mismatch the run before it
// takes one more character of the text and the rest of the pattern is tried from
// there. A later '%' makes any earlier choice final, so the work is bounded by
// text length times pattern length, whatever the pattern.
bool likeImpl(const unsigned char *p, const unsigned char *pe, const unsigned char *t,
              const unsigned char *te, char32_t escape)
{
    const unsigned char *afterRun = nullptr; // pattern just after the last '%'
    const unsigned char *runEnd = nullptr;   // where the text after that run resumes
    while (t < te) {
        if (p < pe) {
            const unsigned char *q = p;
            char32_t literal = 0;
            const Token token = readToken(q, pe, escape, literal);
            if (token == Token::Bad)
                return false;
            if (token == Token::Run) {
                p = q;
                afterRun = q;
                runEnd = t;
                continue;
            }
            if (token == Token::One) {
                p = q;
                decode(t, te);
                continue;
            }
            const unsigned char *u = t;
            if (foldedAt(u, te) == literal) {
                p = q;
                t = u;
                continue;
            }
        }
        if (!afterRun)
            return false;
        decode(runEnd, te);
        t = runEnd;
        p = afterRun;
    }
    while (p < pe) {
        char32_t literal = 0;
        if (readToken(p, pe, escape, literal) != Token::Run)
            return false;
    }
    return true;
}

} // namespace

char32_t fold(char32_t c)
{
    if (c < 0x80) {
        if (c >= 'A' && c <= 'Z')
            return c + 32;
        return c;
    }
    if (c >= 0xC0 && c <= 0xFF) {
        const char f = latin1Fold[c - 0xC0];
        if (f)
            return char32_t(static_cast<unsigned char>(f));
        if (c == 0xC6 || c == 0xE6)
            return 0xE6; // æ
        if (c == 0xD0 || c == 0xF0)
            return 0xF0; // ð
        if (c == 0xDE || c == 0xFE)
            return 0xFE; // þ
        return c;
    }
    if (c > 0xFFFF)
        return c;
    // Outside Latin-1: strip a combining accent by decomposition, then case-fold.
    const QChar qc(static_cast<char16_t>(c));
    QString decomposed = qc.decomposition();
    char32_t base = decomposed.isEmpty() ? c : decomposed.at(0).unicode();
    if (base != c && base < 0x80)
        return fold(base);
    return QChar::toCaseFolded(base);
}

QString folded(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        out.append(QString::fromUcs4(std::array<char32_t, 1>{fold(c)}.data(), 1));
    return out;
}

bool like(const char *pattern, int patternLen, const char *text, int textLen, char32_t escape)
{
    const auto *p = reinterpret_cast<const unsigned char *>(pattern);
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    // The plain ASCII characters that end the pattern must end the text: a search
    // such as "%silva" turns most names down by their last bytes alone.
    if (!escape) {
        int tail = 0;
        while (tail < patternLen) {
            const unsigned char c = p[patternLen - 1 - tail];
            if (c >= 0x80 || c == '%' || c == '_')
                break;
            ++tail;
        }
        if (tail > textLen)
            return false;
        bool ascii = true;
        for (int i = 1; i <= tail && ascii; ++i)
            ascii = t[textLen - i] < 0x80;
        for (int i = 1; i <= tail && ascii; ++i)
            if (fold(p[patternLen - i]) != fold(t[textLen - i]))
                return false;
    }
    return likeImpl(p, p + patternLen, t, t + textLen, escape);
}

bool like(const QString &pattern, const QString &text)
{
    const QByteArray p = pattern.toUtf8();
    const QByteArray t = text.toUtf8();
    return like(p.constData(), int(p.size()), t.constData(), int(t.size()));
}

bool startsWith(const char *text, int textLen, const char *prefix, int prefixLen)
{
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    const auto *te = t + textLen;
    const auto *p = reinterpret_cast<const unsigned char *>(prefix);
    const auto *pe = p + prefixLen;
    while (p < pe) {
        if (t >= te)
            return false;
        if (foldedAt(p, pe) != foldedAt(t, te))
            return false;
    }
    return true;
}

int compare(const char *a, int aLen, const char *b, int bLen)
{
    const auto *pa = reinterpret_cast<const unsigned char *>(a);
    const auto *ea = pa + aLen;
    const auto *pb = reinterpret_cast<const unsigned char *>(b);
    const auto *eb = pb + bLen;
    while (pa < ea && pb < eb) {
        const char32_t ca = foldedAt(pa, ea);
        const char32_t cb = foldedAt(pb, eb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

int compare(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return compare(x.constData(), int(x.size()), y.constData(), int(y.size()));
}

} // namespace TextFold
