#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

// Where a report's lines go as they are written: into a list of lines, or straight
// into the page's file as its bytes (Windows-1252, CR LF after each line), a
// megabyte at a time. A page of fifty years of titles is hundreds of megabytes: it
// is never held whole, nor as millions of strings.
class PageWriter
{
public:
    // Collects the lines into `lines`.
    explicit PageWriter(QStringList &lines);
    // Writes them to `file`, already open for writing; with `discard` the bytes go
    // nowhere (a file that could not be opened), and finish() says so.
    explicit PageWriter(QIODevice &file, bool discard = false);
    PageWriter(const PageWriter &) = delete;
    PageWriter &operator=(const PageWriter &) = delete;

    // Lines known before the rows are read, encoded once: the run of fixed lines that
    // every row of a long page repeats is then copied as it is.
    class Lines
    {
    public:
        Lines() = default;
        explicit Lines(const QStringList &lines);

    private:
        friend class PageWriter;
        QStringList m_lines;
        QByteArray m_bytes; // each line in the code page, followed by CR LF
    };

    // Whole lines, once a line written in pieces has been ended.
    PageWriter &operator<<(const QString &line);
    PageWriter &operator<<(const QStringList &lines);
    PageWriter &operator<<(const Lines &lines);

    // A line written in pieces: append() as often as needed, then endLine(). The
    // Latin-1 form is for plain ASCII (digits, signs, entities).
    void append(QStringView text);
    void append(QLatin1StringView ascii);
    void endLine();

    // Writes what is left to the file; false when a write failed or nothing could be
    // written. The lines of a list are complete as they are.
    bool finish();

private:
    void appendEncoded(QStringView text);
    void appendBytes(const char *bytes, qsizetype size);
    void flush();

    QStringList *m_lines = nullptr;
    QString m_line; // the line being written in pieces, for a list
    QIODevice *m_file = nullptr;
    bool m_ok = true;
    QByteArray m_buffer;
    qsizetype m_used = 0;
};
