/*
 * Converts text between QString and Windows-1252 bytes. Encoding writes each code point as its
 * single byte, and a code point the code page cannot hold becomes a decimal HTML character
 * reference. Decoding maps each byte back, and both directions share the table for bytes
 * 0x80..0x9F.
 */
#include "reports/Windows1252.h"

namespace {

// Unicode of the bytes 0x80..0x9F; 0 marks the five bytes the code page leaves unassigned.
constexpr char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points below 0x80 or from 0xA0 to 0xFF are their own byte. The rest are found by a linear
// search of the table, and -1 means the code page has no byte.
int byteOf(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == code)
            return 0x80 + i;
    return -1;
}

} // namespace

namespace Windows1252 {

QByteArray encode(const QString &text)
{
    QByteArray out;
    appendEncoded(out, text);
    return out;
}

void appendEncoded(QByteArray &out, const QString &text)
{
    // Most lines are plain Latin-1 letters: written straight into the buffer.
    const qsizetype n = text.size();
    const qsizetype start = out.size();
    // The buffer grows by one byte per UTF-16 unit up front. At the first unit outside the direct
    // ranges, it is cut back to what was written and the second loop appends from there.
    out.resize(start + n);
    char *dst = out.data() + start;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = src[i];
        if (c >= 0x80 && (c < 0xA0 || c > 0xFF))
            break;
        dst[i] = char(c);
    }
    if (i == n)
        return;
    out.resize(start + i);
    for (; i < n; ++i) {
        char32_t code = src[i];
        // A well-formed surrogate pair is combined and consumed as one code point. For example, a
        // pair giving U+1F600 ends up written as "&#128512;".
        if (QChar::isHighSurrogate(code) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            code = QChar::surrogateToUcs4(src[i], src[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(code)) {
            code = 0xFFFD; // half a pair is no character at all
        }
        const int byte = byteOf(code);
        if (byte >= 0)
            out.append(char(byte));
        else
            out.append("&#" + QByteArray::number(quint32(code)) + ';');
    }
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = uchar(c);
        // Unassigned bytes in this range decode to U+FFFD. Every other byte widens unchanged, as
        // Latin-1.
        if (b >= 0x80 && b <= 0x9F)
            out.append(QChar(high[b - 0x80] ? high[b - 0x80] : char16_t(0xFFFD)));
        else
            out.append(QChar(b));
    }
    return out;
}

} // namespace Windows1252
