/*
 * Builds the first step of a search page as a group box with a grid: labels in row 0, the two
 * texts and the field chooser in row 1, and optionally the run button across both rows in column
 * 3. The struct keeps plain pointers to these widgets, all owned by the box through Qt parenting.
 */
#include "widgets/SearchStep.h"

#include "resources/Resources.h"
#include "widgets/PictureButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

SearchStep::SearchStep(QWidget *page, const QString &text1Name, const QString &text2Name,
                       const QString &choiceName, const QStringList &choices)
{
    box = new QGroupBox(QStringLiteral("Passo 1 - Definir campo de Pesquisa"), page);
    box->setObjectName(QStringLiteral("GroupBox_Pesquisa1"));
    form = new QGridLayout(box);
    form->setContentsMargins(10, 6, 10, 8);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(2);

    text1 = new QLineEdit(box);
    text1->setObjectName(text1Name);
    text2 = new QLineEdit(box);
    text2->setObjectName(text2Name);
    choice = new QComboBox(box);
    choice->setObjectName(choiceName);
    choice->setEditable(true);
    // NoInsert keeps typed text from ever becoming a new item.
    choice->setInsertPolicy(QComboBox::NoInsert);
    choice->addItems(choices);
    // Every item shows without scrolling, however many there are.
    choice->setMaxVisibleItems(choice->count());
    choice->setCurrentIndex(0);
    choice->setMinimumContentsLength(30);
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto *searchLabel = new QLabel(QStringLiteral("Pesquisar"), box);
    searchLabel->setBuddy(text1);
    auto *fieldLabel = new QLabel(QStringLiteral("No Campo"), box);
    fieldLabel->setBuddy(choice);
    form->addWidget(searchLabel, 0, 0);
    form->addWidget(text1, 1, 0);
    form->addWidget(text2, 1, 1);
    form->addWidget(fieldLabel, 0, 2);
    form->addWidget(choice, 1, 2);
    // Spare width is split 3:2:3, so 80 extra pixels give 30, 20 and 30.
    form->setColumnStretch(0, 3);
    form->setColumnStretch(1, 2);
    form->setColumnStretch(2, 3);
}

PictureButton *SearchStep::addRunButton(const QColor &frame, const QString &name,
                                        const QString &pictureName)
{
    auto *run = new PictureButton(QString::fromLatin1(Icons::RunSearch), frame, box);
    run->setObjectName(name);
    run->setPictureObjectName(pictureName);
    run->setFrameHint(QStringLiteral("Click para executar a pesquisa"));
    run->setPictureHint(QStringLiteral("Click para executar a pesquisa"));
    // Column 3 has no stretch, so the button keeps its own width and is centred over both rows.
    form->addWidget(run, 0, 3, 2, 1, Qt::AlignVCenter);
    return run;
}
