/*
 * Builds the "Voltar" group box, whose only clickable part is a centered picture label. The frame
 * filters that label's mouse events and turns a left press followed by a left release inside the
 * label into one `clicked` signal. The Alt+V window shortcut emits the same signal. The picture
 * starts at 36 pixels and is rescaled each time setPictureSize is called.
 */
#include "widgets/BackFrame.h"

#include "resources/Resources.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// This is only the side used at construction; a page can call setPictureSize afterwards for
// another size.
constexpr int DefaultPictureSide = 36;
}

BackFrame::BackFrame(const QString &pictureObjectName, const QString &pictureHint, QWidget *parent)
    : QGroupBox(QStringLiteral("Voltar"), parent), m_pictureLabel(new QLabel(this))
{
    m_pictureLabel->setObjectName(pictureObjectName);
    m_pictureLabel->setToolTip(pictureHint);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->setCursor(Qt::PointingHandCursor);
    m_pictureLabel->installEventFilter(this);
    // The frame never takes the keyboard focus, so tabbing skips it and the keyboard reaches it
    // only through the shortcut.
    setFocusPolicy(Qt::NoFocus);
    // A shortcut of the window, but only while this frame is on the screen: the page
    // shown is the one that goes back.
    auto *shortcut = new QShortcut(key(), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &BackFrame::clicked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(m_pictureLabel, 0, Qt::AlignCenter);
    setPictureSize(DefaultPictureSide);
}

QKeySequence BackFrame::key()
{
    return QKeySequence(Qt::ALT | Qt::Key_V);
}

void BackFrame::setPictureSize(int side)
{
    // The label is fixed at side by side and the pixmap is scaled with KeepAspectRatio to fit it,
    // so 36 gives a picture no larger than 36 by 36.
    m_pictureLabel->setFixedSize(side, side);
    m_pictureLabel->setPixmap(
        QPixmap(QString::fromLatin1(Icons::Back))
            .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool BackFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_pictureLabel)
        return QGroupBox::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = true;
        // Every press on the label is consumed here, so the label itself never reacts; a press
        // with another button leaves m_pressed as it was.
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        // A left release always clears m_pressed, so a press, a drag off the label and a release
        // outside emit nothing, and the next release needs a new press.
        const bool wasPressed = m_pressed;
        m_pressed = false;
        if (wasPressed && m_pictureLabel->rect().contains(mouse->position().toPoint()))
            emit clicked();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // One click, not two (see PictureButton).
        return true;
    default:
        return QGroupBox::eventFilter(watched, event);
    }
}
