/*
 * Writes a report page in one of two ways: into a list of lines, or into a device as Windows-1252
 * bytes with CRLF line ends, through a 1 MiB buffer. The constructor picks the way, and each
 * method checks m_lines to choose its path. Text comes whole through operator<<, or in pieces
 * through append and endLine. In file mode, finish must come last: it writes out the buffer and
 * tells whether every write succeeded.
 */
#include "reports/PageWriter.h"

#include "reports/Windows1252.h"

#include <QIODevice>

#include <algorithm>
#include <utility>

namespace {

constexpr qsizetype chunk = 1 << 20;

} // namespace

PageWriter::PageWriter(QStringList &lines) : m_lines(&lines) {}

// With discard, m_ok starts false. Every write is guarded by m_ok &&, so nothing reaches the file
// and finish returns false.
PageWriter::PageWriter(QIODevice &file, bool discard)
    : m_file(&file), m_ok(!discard), m_buffer(chunk, Qt::Uninitialized)
{
}

PageWriter &PageWriter::operator<<(const QString &line)
{
    if (m_lines) {
        m_lines->append(line);
    } else {
        append(QStringView(line));
        endLine();
    }
    return *this;
}

// The lines are encoded once, here, so writing them to a file later is only a byte copy.
PageWriter::Lines::Lines(const QStringList &lines) : m_lines(lines)
{
    for (const QString &line : lines) {
        Windows1252::appendEncoded(m_bytes, line);
        m_bytes += "\r\n";
    }
}

PageWriter &PageWriter::operator<<(const Lines &lines)
{
    if (m_lines)
        m_lines->append(lines.m_lines);
    else
        appendBytes(lines.m_bytes.constData(), lines.m_bytes.size());
    return *this;
}

PageWriter &PageWriter::operator<<(const QStringList &lines)
{
    for (const QString &line : lines)
        *this << line;
    return *this;
}

void PageWriter::append(QStringView text)
{
    if (m_lines)
        m_line.append(text);
    else
        appendEncoded(text);
}

void PageWriter::append(QLatin1StringView ascii)
{
    if (m_lines)
        m_line.append(ascii);
    else
        appendBytes(ascii.data(), ascii.size());
}

void PageWriter::appendBytes(const char *bytes, qsizetype size)
{
    if (m_used + size > chunk)
        flush();
    // A block larger than the buffer goes straight to the device after the flushed bytes, which
    // keeps their order.
    if (size > chunk) {
        m_ok = m_ok && m_file->write(bytes, size) == size;
        return;
    }
    std::copy(bytes, bytes + size, m_buffer.data() + m_used);
    m_used += size;
}

void PageWriter::endLine()
{
    if (m_lines) {
        m_lines->append(std::exchange(m_line, QString()));
        return;
    }
    appendBytes("\r\n", 2);
}

void PageWriter::appendEncoded(QStringView text)
{
    const qsizetype n = text.size();
    if (m_used + n > chunk)
        flush();
    // Latin-1 letters, nearly all of a page, are the same bytes in the code page.
    const char16_t *src = text.utf16();
    qsizetype i = 0;
    if (n <= chunk) {
        char *dst = m_buffer.data() + m_used;
        // 0x80–0x9F are left out because in the code page those bytes stand for other characters.
        // For example, in "Título €5" the í (0xED) is copied as is, and the loop stops at €.
        for (; i < n && (src[i] < 0x80 || (src[i] >= 0xA0 && src[i] <= 0xFF)); ++i)
            dst[i] = char(src[i]);
        m_used += i;
    }
    if (i == n)
        return;
    // The rest, from the first character beyond Latin-1, through the code page.
    QByteArray rest;
    Windows1252::appendEncoded(rest, text.sliced(i).toString());
    appendBytes(rest.constData(), rest.size());
}

void PageWriter::flush()
{
    if (m_file && m_used > 0)
        m_ok = m_ok && m_file->write(m_buffer.constData(), m_used) == m_used;
    m_used = 0;
}

bool PageWriter::finish()
{
    flush();
    return m_ok;
}
