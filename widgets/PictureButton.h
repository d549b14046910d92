#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>

class QLabel;

// A picture button with a coloured one-pixel frame: the frame is the control that
// carries the button's "Panel..." name and its own hint, the picture inside fills the
// rest and has another name and hint, and an optional caption is drawn at the foot of
// the picture. The frame and the picture report their clicks apart, because some
// buttons do one thing on the picture and another on the frame.
//
// From the keyboard the button is a Tab stop (a click never takes the focus, so the
// entry being typed in keeps it): Enter or Space is a click on the picture, and with
// Shift a click on the frame where the frame has an action of its own.
class PictureButton : public QFrame
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent = nullptr);
    PictureButton(const QString &picturePath, const QColor &frameColor, QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    void setPicture(const QString &resourcePath);
    QPixmap picture() const { return m_picture; }

    void setFrameColor(const QColor &color);
    QColor frameColor() const { return m_frameColor; }

    // The frame's hint is the widget's own tool tip; the picture has its own.
    void setFrameHint(const QString &hint);
    QString frameHint() const;
    void setPictureHint(const QString &hint);
    QString pictureHint() const;
    void setPictureObjectName(const QString &name);

    // Text at the foot of the picture; a click on it counts as a click on the picture.
    void setCaption(const QString &caption);
    QString caption() const;

    // When off, clicks on the frame are ignored and only the picture reacts.
    void setFrameClickable(bool clickable);
    bool isFrameClickable() const { return m_frameClickable; }

    QLabel *pictureLabel() const { return m_pictureLabel; }

    QSize sizeHint() const override;

signals:
    void frameClicked();
    void pictureClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void placeChildren();
    void updatePicturePixmap();
    void updateCursors();

    QLabel *m_pictureLabel;
    QLabel *m_captionLabel;
    QWidget *m_focusRing; // drawn over the picture while the button has the focus
    QPixmap m_picture;
    QColor m_frameColor;
    bool m_frameClickable = true;
    bool m_framePressed = false;
    bool m_picturePressed = false;
    bool m_hovered = false;
};
