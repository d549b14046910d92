#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// The user manual: a Markdown text with pictures of the program's own pages, printed
// to PDF, and the copy of it that the program carries so that Ajuda always opens one.
namespace Manual {

// "VODIri2 - Manual do Sistema.pdf", looked up in the working directory.
QString fileName();

// Picture references in the text look like ![legend](tela:TabSheet4); the name after
// "tela:" is the objectName of the page or dialog to show.
QStringList pictureNames(const QString &markdown);
// The second-level headings (## ...) of the text, in order.
QStringList sectionHeadings(const QString &markdown);

// Prints the text to an A4 PDF at `path`, with each picture reference replaced by the
// image that `picture` gives for its name. Returns an empty string on success, or the
// reason in Portuguese (a picture that cannot be had, a file that cannot be written).
QString writePdf(const QString &markdown, const std::function<QImage(const QString &)> &picture,
                 const QString &path);

// When the working directory has no manual, writes the copy the program carries there.
// Returns false when there is none to write or it cannot be written; an existing file
// is never replaced.
bool ensureInWorkingDirectory();

} // namespace Manual
