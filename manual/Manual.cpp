#include "manual/Manual.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace Manual {

namespace {

const QRegularExpression &pictureReference()
{
    static const QRegularExpression re(QStringLiteral(R"(!\[[^\]]*\]\(tela:([A-Za-z0-9_]+)\))"));
    return re;
}

// Where the program keeps its own copy; the build puts the printed manual there.
QString embeddedCopy()
{
    return QStringLiteral(":/manual/manual.pdf");
}

} // namespace

QString fileName()
{
    return QStringLiteral("VODIri2 - Manual do Sistema.pdf");
}

QStringList pictureNames(const QString &markdown)
{
    QStringList names;
    for (auto it = pictureReference().globalMatch(markdown); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

QStringList sectionHeadings(const QString &markdown)
{
    QStringList headings;
    for (const QString &line : markdown.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("## ")))
            headings << line.mid(3).trimmed();
    return headings;
}

QString writePdf(const QString &markdown, const std::function<QImage(const QString &)> &picture,
                 const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setTitle(QStringLiteral("VODIri - Manual do Sistema"));
    pdf.setCreator(QStringLiteral("VODIri - Controle Financeiro"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    pdf.setResolution(150);

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setMarkdown(markdown);
    // A section with a page picture starts on a page of its own, so that the picture
    // and its text stay together and a heading never ends a page.
    for (QTextBlock block = doc.begin().next(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 2)
            continue;
        bool hasPicture = false;
        for (QTextBlock b = block.next(); b.isValid() && b.blockFormat().headingLevel() != 2;
             b = b.next())
            hasPicture = hasPicture || b.text().contains(QChar::ObjectReplacementCharacter);
        if (!hasPicture)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
    // Pictures are added after the text, which clears the document's resources. The
    // text is laid out at 96 units per inch whatever the writer's resolution: a page
    // picture keeps all its pixels and is drawn at most as wide as the text.
    const qreal textWidth = pdf.width() * 96.0 / pdf.resolution();
    for (const QString &name : pictureNames(markdown)) {
        QImage image = picture(name);
        if (image.isNull())
            return QStringLiteral("A figura \"%1\" do manual não pôde ser gerada.").arg(name);
        image.setDevicePixelRatio(qMax<qreal>(1.0, image.width() / (textWidth * 0.8)));
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tela:") + name), image);
    }
    doc.print(&pdf);
    // QPdfWriter reports no write error of its own: check that a PDF arrived.
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly) || !written.read(5).startsWith("%PDF"))
        return QStringLiteral("Não foi possível gravar o manual em \"%1\".").arg(path);
    return QString();
}

bool ensureInWorkingDirectory()
{
    if (QFile::exists(fileName()))
        return true;
    QFile source(embeddedCopy());
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Written whole or not at all, so a full disk never leaves half a manual behind
    // that Ajuda would then keep opening.
    QSaveFile target(QDir::current().absoluteFilePath(fileName()));
    if (!target.open(QIODevice::WriteOnly))
        return false;
    target.write(source.readAll());
    return target.commit();
}

} // namespace Manual
