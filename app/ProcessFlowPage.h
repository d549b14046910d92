#pragma once

#include "reports/CashProjection.h"

#include <QList>
#include <QString>
#include <QWidget>

class CashProjectionChart;
class PictureButton;
class QLabel;
class QListWidget;

// The first page: a drawing of how the work flows (registers, titles, treasury,
// reports) whose picture buttons open the other pages. The page only announces what
// was asked for; the main window decides what showing a page or running a report means.
// From the keyboard, Tab and the arrow keys go from figure to figure, and Enter or
// Space opens the one with the focus.
class ProcessFlowPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProcessFlowPage(QWidget *parent = nullptr);

    static QString webAddress();
    static QString versionText();

    QSize sizeHint() const override;

    // The line on where the cash is heading; a warning shows in red. An empty text
    // hides it.
    void setCashProjection(const QString &text, bool warning);
    QLabel *cashProjectionLine() const { return m_projection; }
    // The same projection as a picture under the line; nullptr hides it.
    void setCashProjectionChart(const CashProjection::Projection *projection);
    CashProjectionChart *cashProjectionChart() const { return m_chart; }

signals:
    void companyRequested();
    void helpRequested();
    void partiesRequested();
    void accountsRequested();
    void receivablesRequested();
    void payablesRequested();
    void treasuryRequested();
    void cashFlowRequested();
    void financialResultRequested();
    void titlesByDueDateRequested();
    void webPageRequested();
    void cashProjectionRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PictureButton *addButton(const char *name, const char *pictureName, QPoint pos,
                             const char *picturePath, const QColor &color, const QString &frameHint,
                             const QString &pictureHint);
    QLabel *addLink(const char *name, const QString &text, int y);
    void buildLegend();
    // The figure that lies next to `from` in the direction of an arrow key, if any.
    PictureButton *neighbour(const PictureButton *from, int arrow) const;

    QLabel *m_versionLink = nullptr;
    QLabel *m_webLink = nullptr;
    QListWidget *m_reportLines = nullptr;
    QLabel *m_projection = nullptr;
    CashProjectionChart *m_chart = nullptr;
    QList<PictureButton *> m_figures;
};
