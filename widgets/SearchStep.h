#pragma once

#include <QString>
#include <QStringList>

class PictureButton;
class QColor;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QWidget;

// The first step of a search page with two search texts and a field chooser ("Passo 1 -
// Definir campo de Pesquisa"), and the picture that runs the search at its right. The
// chooser is editable: what is typed is compared with its items when the search runs.
struct SearchStep {
    QGroupBox *box;
    QGridLayout *form;
    QLineEdit *text1;
    QLineEdit *text2;
    QComboBox *choice;

    SearchStep(QWidget *page, const QString &text1Name, const QString &text2Name,
               const QString &choiceName, const QStringList &choices);

    // The run picture, hints set, placed at the right of the texts.
    PictureButton *addRunButton(const QColor &frame, const QString &name,
                                const QString &pictureName);
};
