#include "widgets/PictureButton.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The picture fills the button but for a one-pixel coloured frame; the caption is
// drawn inside the picture's area, so a click on it is a click on the picture.
constexpr int BorderWidth = 1;
constexpr int Inset = BorderWidth;
constexpr int CaptionGap = 1;
// With the focus, a ring this thick is drawn over the picture's edge: drawn, not
// made room for, so that the picture and the frame keep the places a click finds.
constexpr int FocusWidth = 4;

bool isLeftRelease(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

bool isLeftPress(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

bool isMouseButtonEvent(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress ||
           event->type() == QEvent::MouseButtonRelease ||
           event->type() == QEvent::MouseButtonDblClick;
}
} // namespace

PictureButton::PictureButton(QWidget *parent)
    : QFrame(parent), m_pictureLabel(new QLabel(this)), m_captionLabel(new QLabel(this)),
      m_focusRing(new QWidget(this)), m_frameColor(QColor(0x34, 0x65, 0xa4))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);

    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->installEventFilter(this);

    // The caption lies on the picture: its clicks go through to the picture.
    m_captionLabel->setParent(m_pictureLabel);
    m_captionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_captionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_captionLabel->hide();

    m_focusRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusRing->installEventFilter(this);
    m_focusRing->hide();

    updateCursors();
    resize(61, 61);
}

PictureButton::PictureButton(const QString &picturePath, const QColor &frameColor, QWidget *parent)
    : PictureButton(parent)
{
    setPicture(picturePath);
    setFrameColor(frameColor);
}

void PictureButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    updatePicturePixmap();
}

void PictureButton::setPicture(const QString &resourcePath)
{
    setPicture(QPixmap(resourcePath));
}

void PictureButton::setFrameColor(const QColor &color)
{
    m_frameColor = color;
    update();
}

void PictureButton::setFrameHint(const QString &hint)
{
    setToolTip(hint);
}

QString PictureButton::frameHint() const
{
    return toolTip();
}

void PictureButton::setPictureHint(const QString &hint)
{
    m_pictureLabel->setToolTip(hint);
}

QString PictureButton::pictureHint() const
{
    return m_pictureLabel->toolTip();
}

void PictureButton::setPictureObjectName(const QString &name)
{
    m_pictureLabel->setObjectName(name);
}

void PictureButton::setCaption(const QString &caption)
{
    m_captionLabel->setText(caption);
    m_captionLabel->setVisible(!caption.isEmpty());
    placeChildren();
}

QString PictureButton::caption() const
{
    return m_captionLabel->text();
}

void PictureButton::setFrameClickable(bool clickable)
{
    m_frameClickable = clickable;
    m_framePressed = false;
    updateCursors();
}

QSize PictureButton::sizeHint() const
{
    QSize size(61, 61);
    if (m_captionLabel->isVisibleTo(this)) {
        const QSize caption = m_captionLabel->sizeHint();
        size.rheight() += caption.height() + CaptionGap;
        size.setWidth(qMax(size.width(), caption.width() + 2 * Inset));
    }
    return size;
}

bool PictureButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_focusRing && event->type() == QEvent::Paint) {
        QPainter painter(m_focusRing);
        QPen pen(m_frameColor.darker(140), FocusWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // The pen is centred on the path: half its width inside the rectangle.
        const qreal half = FocusWidth / 2.0;
        painter.drawRect(QRectF(m_focusRing->rect()).adjusted(half, half, -half, -half));
        return true;
    }
    if (watched != m_pictureLabel)
        return QFrame::eventFilter(watched, event);

    // Mouse events on the picture stop here, so that the frame never sees them and a
    // click on the picture is never also a click on the frame.
    if (isLeftPress(event)) {
        m_picturePressed = true;
        return true;
    }
    if (isLeftRelease(event)) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const bool inside = m_pictureLabel->rect().contains(mouse->position().toPoint());
        const bool wasPressed = m_picturePressed;
        m_picturePressed = false;
        // Releasing elsewhere cancels, as with any button.
        if (wasPressed && inside)
            emit pictureClicked();
        return true;
    }
    // A double click is one click, not two: its second press does not arm another,
    // so a report button does not run its report twice.
    if (isMouseButtonEvent(event))
        return true;
    return QFrame::eventFilter(watched, event);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_frameClickable) {
        m_framePressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // See eventFilter: the second press of a double click does not arm a click.
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    const bool wasPressed = m_framePressed;
    m_framePressed = false;
    if (!m_frameClickable)
        return;
    const QPoint pos = event->position().toPoint();
    // The picture covers part of the frame; a release over it still belongs to the
    // frame press, but only a release inside the button completes the click.
    if (wasPressed && rect().contains(pos))
        emit frameClicked();
    event->accept();
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->isAutoRepeat()) {
            // Holding the key down runs the action once, as one click does.
            event->accept();
            return;
        }
        if (!(event->modifiers() & Qt::ShiftModifier))
            emit pictureClicked();
        else if (m_frameClickable)
            emit frameClicked();
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void PictureButton::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    m_focusRing->setGeometry(rect());
    m_focusRing->raise();
    m_focusRing->show();
    update();
}

void PictureButton::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    m_focusRing->hide();
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill = Qt::white;
    if ((m_hovered && m_frameClickable) || hasFocus())
        fill = QColor::fromHsv(m_frameColor.hsvHue(), 18, 255);
    painter.fillRect(rect(), fill);

    QPen pen(m_frameColor, BorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureButton::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeChildren();
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QFrame::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QFrame::leaveEvent(event);
}

void PictureButton::placeChildren()
{
    const QRect inner = rect().adjusted(Inset, Inset, -Inset, -Inset);
    m_focusRing->setGeometry(rect());
    m_pictureLabel->setGeometry(inner);
    // The image keeps clear of the caption at the bottom of the picture's area.
    int captionHeight = 0;
    if (m_captionLabel->isVisibleTo(this)) {
        captionHeight = m_captionLabel->sizeHint().height();
        m_captionLabel->setGeometry(0, inner.height() - captionHeight - CaptionGap, inner.width(),
                                    captionHeight);
        captionHeight += CaptionGap;
    }
    m_pictureLabel->setContentsMargins(0, 0, 0, captionHeight);
    updatePicturePixmap();
}

void PictureButton::updatePicturePixmap()
{
    const QSize room = m_pictureLabel->contentsRect().size();
    if (m_picture.isNull() || room.isEmpty()) {
        m_pictureLabel->setPixmap(m_picture);
        return;
    }
    m_pictureLabel->setPixmap(
        m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureButton::updateCursors()
{
    m_pictureLabel->setCursor(Qt::PointingHandCursor);
    if (m_frameClickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
