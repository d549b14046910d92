/*
 * Paints a cash projection as a step line inside a framed widget, and turns a click, or Enter,
 * Return or Space, into the clicked signal. setProjection stores the projection and schedules a
 * repaint. paintEvent draws the frame and title; when there are days, it asks scaleFor for a Scale
 * that fits every point and zero. It then draws the zero line, drawSteps and drawShortfall in that
 * order, so the shortfall marker lies on top of the steps. The focus handlers only repaint,
 * because the frame's colour and width depend on the focus.
 */
#include "app/CashProjectionChart.h"

#include "db/Values.h"
#include "widgets/PageStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The three pens of the steps: one for receivables going up, one for payables going down and for
// balances below zero, and one for balances at or above zero.
const QColor Rising(0x4e, 0x9a, 0x06);
const QColor Falling(0xcc, 0x00, 0x00);
const QColor Level(0x20, 0x4a, 0x87);

// Where a day and an amount land in the plot.
struct Scale {
    QRectF plot;
    double low = 0;
    double high = 0;
    // Number of day slots across the plot: day i starts at x(i) and ends at x(i + 1), so the last
    // day ends on the right edge.
    int intervals = 1;

    // Example: with 90 days and a plot 450 wide starting at 8, day 45 lands at 8 + 450 * 45 / 90 =
    // 233.
    double x(int day) const { return plot.left() + plot.width() * day / intervals; }
    double y(Money amount) const
    {
        // Larger amounts go up: low lands on the bottom edge and high on the top. scaleFor always
        // keeps high above low, so this never divides by zero.
        return plot.bottom() - plot.height() * (amount.toDouble() - low) / (high - low);
    }
};

Scale scaleFor(const CashProjection::Projection &p, const QRectF &plot)
{
    // Zero is always within the picture, so the eye sees how far off it the balance is.
    double low = std::min(0.0, p.opening.toDouble());
    double high = std::max(0.0, p.opening.toDouble());
    for (const CashProjection::Day &d : p.days) {
        // The highest point of a day is after its receivables, before its payables.
        const double top = (d.balance + d.out).toDouble();
        // The lowest point of a day is its closing balance, because its payables are drawn after
        // its receivables.
        low = std::min(low, d.balance.toDouble());
        high = std::max(high, top);
    }
    // A flat projection, such as every balance at zero, would give an empty range, so a span of
    // one unit is forced for y() to divide by.
    if (high - low < 1)
        high = low + 1;
    // Eight percent of the range goes above and below, so the steps keep off the frame. Example:
    // low -200 and high 1000 give a margin of 96 and a range from -296 to 1096.
    const double margin = (high - low) * 0.08;
    // At least one interval, so x() never divides by zero on an empty list.
    return {plot, low - margin, high + margin, int(std::max<qsizetype>(p.days.size(), 1))};
}

// Walks the days carrying the balance before each one. It draws a vertical stroke up by the day's
// receivables, then one down to its closing balance, then a horizontal stroke to the next day's x.
// A day with neither receivables nor payables gets only the horizontal stroke.
void drawSteps(QPainter &painter, const CashProjection::Projection &p, const Scale &s)
{
    Money balance = p.opening;
    for (int i = 0; i < p.days.size(); ++i) {
        const CashProjection::Day &d = p.days[i];
        const double x = s.x(i);
        if (!d.in.isZero()) {
            painter.setPen(QPen(Rising, 2));
            painter.drawLine(QPointF(x, s.y(balance)), QPointF(x, s.y(balance + d.in)));
        }
        if (!d.out.isZero()) {
            painter.setPen(QPen(Falling, 2));
            painter.drawLine(QPointF(x, s.y(balance + d.in)), QPointF(x, s.y(d.balance)));
        }
        // The next day starts from this day's closing balance, so the strokes join end to end.
        balance = d.balance;
        // The level turns red while the balance is below zero.
        painter.setPen(QPen(balance < Money() ? Falling : Level, 1.5));
        painter.drawLine(QPointF(x, s.y(balance)), QPointF(s.x(i + 1), s.y(balance)));
    }
}

// Marks the day that shortfallIndex gives with a dotted vertical line across the plot, a dot on
// its closing balance and a date label at the top. A negative index means there is no such day,
// and nothing is drawn.
void drawShortfall(QPainter &painter, const CashProjection::Projection &p, const Scale &s)
{
    const int i = p.shortfallIndex();
    if (i < 0)
        return;
    const QPointF at(s.x(i), s.y(p.days[i].balance));
    painter.setPen(QPen(Falling, 1, Qt::DotLine));
    painter.drawLine(QPointF(at.x(), s.plot.top()), QPointF(at.x(), s.plot.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Falling);
    painter.drawEllipse(at, 3.5, 3.5);
    painter.setPen(Falling);
    // Only the first five characters of the formatted date are shown.
    const QString label = Values::formatDate(p.days[i].day).left(5);
    // The label goes where there is room: to the right of the line when the point is in the left
    // half, to the left otherwise, 4 pixels away from it.
    const bool right = at.x() < s.plot.center().x();
    const QRectF box = right ? QRectF(at.x() + 4, s.plot.top(), 60, 14)
                             : QRectF(at.x() - 64, s.plot.top(), 60, 14);
    painter.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, label);
}

} // namespace

// Strong focus lets both Tab and a click give the widget the focus, which keyPressEvent needs.
CashProjectionChart::CashProjectionChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart_SaldoProjetado"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Click para abrir o Fluxo de Caixa do período"));
}

void CashProjectionChart::setProjection(const CashProjection::Projection &projection)
{
    m_projection = projection;
    update();
}

void CashProjectionChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved half a pixel inwards, so the antialiased one-pixel border falls on whole pixels
    // instead of blurring across two.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(
        QPen(hasFocus() ? PageStyle::Reports.strong : PageStyle::Reports.tint.darker(120),
             hasFocus() ? 2 : 1));
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.setPen(PageStyle::Text);
    painter.drawText(frame.adjusted(6, 1, -6, 0), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Saldo projetado dia a dia, próximos %1 dias")
                         .arg(CashProjection::horizonDays));
    // With no days, only the frame and the title are drawn.
    if (m_projection.days.isEmpty())
        return;
    // The plot leaves 16 pixels at the top for the title and small margins on the other sides.
    const Scale s = scaleFor(m_projection, frame.adjusted(8, 16, -8, -6));
    // The zero line, and what side of it the balance is on.
    painter.setPen(QPen(PageStyle::Text, 1, Qt::DashLine));
    painter.drawLine(QPointF(s.plot.left(), s.y(Money())), QPointF(s.plot.right(), s.y(Money())));
    painter.drawText(QRectF(s.plot.right() - 20, s.y(Money()) - 13, 20, 12),
                     Qt::AlignRight | Qt::AlignBottom, QStringLiteral("0"));
    drawSteps(painter, m_projection, s);
    drawShortfall(painter, m_projection, s);
}

void CashProjectionChart::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the widget counts, so pressing and then dragging off it drops the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void CashProjectionChart::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        emit clicked();
        return;
    }
    // Other keys go to QWidget, so Tab and the like keep working.
    QWidget::keyPressEvent(event);
}

void CashProjectionChart::focusInEvent(QFocusEvent *event)
{
    // Repaints so the frame shows the focus.
    update();
    QWidget::focusInEvent(event);
}

void CashProjectionChart::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
