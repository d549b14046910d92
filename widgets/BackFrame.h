#pragma once

#include <QGroupBox>
#include <QKeySequence>
#include <QString>

class QLabel;

// The "Voltar" frame at the lower left of a page: a group box holding the back picture.
// Only the picture reacts, so a stray click on the frame or its title is harmless.
// From the keyboard, Alt+V is the picture's click while the frame's page is shown.
class BackFrame : public QGroupBox
{
    Q_OBJECT

public:
    BackFrame(const QString &pictureObjectName, const QString &pictureHint,
              QWidget *parent = nullptr);

    QLabel *pictureLabel() const { return m_pictureLabel; }
    // Side of the square picture, in pixels.
    void setPictureSize(int side);

    static QKeySequence key();

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_pictureLabel;
    bool m_pressed = false;
};
