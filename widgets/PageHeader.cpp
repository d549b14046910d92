/*
 * Builds the page's top band: the page title, bold and half as large again, at the left, a
 * stretch, and the fixed heading, bold italic, at the right.
 */
#include "widgets/PageHeader.h"

#include <QHBoxLayout>
#include <QLabel>

PageHeader::PageHeader(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("Label_Title"));
    QFont titleFont = titleLabel->font();
    // Scales the inherited size, so a 10-point font becomes 15 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    titleLabel->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    auto *headingLabel = new QLabel(heading(), this);
    headingLabel->setObjectName(QStringLiteral("Label_Heading"));
    QFont headingFont = headingLabel->font();
    headingFont.setItalic(true);
    headingFont.setBold(true);
    headingLabel->setFont(headingFont);
    headingLabel->setStyleSheet(QStringLiteral("color: #5a7d9a;"));
    layout->addWidget(titleLabel);
    layout->addStretch(1);
    layout->addWidget(headingLabel);
}
