#pragma once

#include "reports/CashProjection.h"

#include <QWidget>

// The projected balance of all accounts over the next ninety days as a small
// picture, drawn from the same projection as the line above it: the balance as the
// steps it takes (up in green on a day of receivables, down in red on a day of
// payables), the zero line, and the first day below zero marked. A click, or Enter
// or Space with the focus on it, asks for the cash flow of the period.
class CashProjectionChart : public QWidget
{
    Q_OBJECT

public:
    explicit CashProjectionChart(QWidget *parent = nullptr);

    void setProjection(const CashProjection::Projection &projection);
    const CashProjection::Projection &projection() const { return m_projection; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    CashProjection::Projection m_projection;
};
