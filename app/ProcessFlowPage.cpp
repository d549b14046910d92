/*
 * Builds the start page: a diagram of the four stages of the work with clickable picture figures
 * on it, a legend, two links, and a projected-balance line and chart beneath. The constructor
 * creates each figure through addButton at a fixed position and connects both its frame and its
 * picture to one of the page's request signals. paintEvent draws the stage areas, titles, captions
 * and arrows around those same positions, so moving a figure means moving its drawing as well.
 * eventFilter watches the figures, links and projection label: it moves the focus between figures
 * with the arrow keys through neighbour, and turns left clicks on the labels into signals.
 * setCashProjection and setCashProjectionChart show or hide the projection parts as their data
 * arrives.
 */
#include "app/ProcessFlowPage.h"

#include "app/CashProjectionChart.h"

#include "resources/Resources.h"
#include "widgets/PageFocus.h"
#include "widgets/PageHeader.h"
#include "widgets/PageStyle.h"
#include "widgets/PictureButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// One colour per stage of the work; the buttons' frames, the stage areas behind them
// and the steps of the legend share it, so the eye links them without reading.
using PageStyle::Registers;
using PageStyle::Reports;
using PageStyle::Stage;
using PageStyle::Titles;
using PageStyle::Treasury;
// Short names for the help and text colours shared with the other pages.
const QColor &HelpColor = PageStyle::Help;
const QColor &TextColor = PageStyle::Text;

// The page takes its size from the shared window size, so it matches the other pages.
constexpr int PageWidth = PageStyle::windowSize.width();
constexpr int PageHeight = PageStyle::windowSize.height();
// Right end of the stage areas; the legend lives to the right of it.
constexpr int AreaRight = 472;
// The legend starts 12 pixels to the right of the areas' edge.
constexpr int LegendLeft = 484;

// Works on a copy of base and changes only the pixel size, weight and slant, so every drawing
// keeps the widget's font family.
QFont pixelFont(const QFont &base, int pixels, bool bold = false, bool italic = false)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Fills the closed outline with the stage's tint and edges it with a lighter shade of its strong
// colour. Round joins soften the corners of the stepped outlines.
void drawArea(QPainter &painter, const QPolygon &outline, const Stage &stage)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(outline));
    path.closeSubpath();
    QPen pen(stage.strong.lighter(150), 1.2);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(stage.tint);
    painter.drawPath(path);
}

// A filled circle of radius 11 with the number centred in white; the text box is the circle's 22
// by 22 square.
void drawBadge(QPainter &painter, QPoint center, int number, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(center, 11, 11);
    painter.setPen(Qt::white);
    painter.setFont(pixelFont(painter.font(), 14, true));
    painter.drawText(QRect(center.x() - 11, center.y() - 11, 22, 22), Qt::AlignCenter,
                     QString::number(number));
}

// A stage's name at the right end of its area: badge, title, and what it holds.
void drawStageTitle(QPainter &painter, const QFont &base, QRect box, int number,
                    const QString &title, const QString &contents, const Stage &stage)
{
    // The badge sits in the box's top-left corner, and the title and contents start 28 pixels in,
    // to its right. The title takes the first 22 pixels of height, and the contents wrap in the
    // rest.
    drawBadge(painter, QPoint(box.left() + 11, box.top() + 11), number, stage.strong);
    painter.setPen(stage.strong);
    painter.setFont(pixelFont(base, 15, true));
    painter.drawText(QRect(box.left() + 28, box.top(), box.width() - 28, 22),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setPen(TextColor);
    painter.setFont(pixelFont(base, 11));
    painter.drawText(QRect(box.left() + 28, box.top() + 22, box.width() - 28, box.height() - 22),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, contents);
}

// Draws the path with a thick round pen, then a filled triangle at its end.
void drawArrow(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    QPen pen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // The head follows the direction of the path's last stretch.
    const QPointF tip = path.pointAtPercent(1.0);
    // angleAtPercent gives degrees counter-clockwise with y pointing up, so the sine is negated
    // for the widget, where y grows downwards. Example: a path ending straight down reports 270
    // degrees, which gives along = (0, 1).
    const qreal angle = qDegreesToRadians(path.angleAtPercent(1.0));
    const QPointF along(qCos(angle), -qSin(angle));
    // across is along turned a quarter turn: the direction of the head's width.
    const QPointF across(-along.y(), along.x());
    const qreal length = 11;
    const qreal halfWidth = 6.5;
    QPolygonF head;
    // The point sits 3 pixels past the path's end, so the head covers the line's round cap. The
    // base is 11 pixels back and 13 wide.
    head << tip + along * 3 << tip - along * length + across * halfWidth
         << tip - along * length - across * halfWidth;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(head);
}

// Captions are 11-pixel text in the text colour, bold unless asked otherwise.
void drawCaption(QPainter &painter, const QFont &base, QRect box, int flags, const QString &text,
                 bool bold = true)
{
    painter.setPen(TextColor);
    painter.setFont(pixelFont(base, 11, bold));
    painter.drawText(box, flags, text);
}

} // namespace

ProcessFlowPage::ProcessFlowPage(QWidget *parent) : QWidget(parent)
{
    // Registers the resources that hold the icons before any figure loads its picture.
    initVodiriResources();
    // A white window background behind the painted diagram.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A fixed size: every position below is in absolute pixels.
    resize(PageWidth, PageHeight);

    // The same heading, under the same name, as on every other page.
    auto *heading = new QLabel(PageHeader::heading(), this);
    heading->setObjectName(QStringLiteral("Label_Heading"));
    heading->setFont(pixelFont(font(), 22, true));
    heading->setStyleSheet(QStringLiteral("color: #204a87;"));
    heading->setGeometry(12, 6, 440, 34);

    // The buttons sit on the diagram drawn in paintEvent, which is laid out around
    // their fixed positions.
    PictureButton *company =
        addButton("Panel2", "Image_Panel2", {12, 51}, Icons::Company, Registers.strong,
                  QStringLiteral("Click para abrir o cadastro de empresa"),
                  QStringLiteral("Cadastro de Empresa"));
    // The help figure has no frame hint, and only its picture is connected, below.
    PictureButton *help = addButton("Panel_Ajuda", "Image_Ajuda", {73, 50}, Icons::Help, HelpColor,
                                    QString(), QStringLiteral("Ajuda do Sistema"));
    PictureButton *parties =
        addButton("Panel5", "Image_Panel5", {72, 111}, Icons::Parties, Registers.strong,
                  QStringLiteral("Click para abrir o cadastro de Clientes"),
                  QStringLiteral("Cadastro de Clientes e Fornecedores"));
    PictureButton *accounts =
        addButton("Panel11", "Image_Panel11", {72, 173}, Icons::Accounts, Registers.strong,
                  QStringLiteral("Click para abrir o cadastro de contas"),
                  QStringLiteral("Cadastro de contas"));
    PictureButton *receivables =
        addButton("Panel6", "Image_Panel6", {134, 173}, Icons::Receivables, Titles.strong,
                  QStringLiteral("Click para Abrir o Cadastro de Contas a Receber"),
                  QStringLiteral("Contas a Receber"));
    PictureButton *payables =
        addButton("Panel9", "Image_Panel9", {197, 173}, Icons::Payables, Titles.strong,
                  QStringLiteral("Click para abrir o cadastro de Contas a Pagar"),
                  QStringLiteral("Contas a Pagar"));
    PictureButton *treasury =
        addButton("Panel7", "Image_Panel7", {134, 234}, Icons::Treasury, Treasury.strong,
                  QStringLiteral("Click para abrir a Tesouraria"),
                  QStringLiteral("Movimentação de Tesouraria"));
    PictureButton *cashFlow =
        addButton("Panel8", "Image_Panel8", {197, 292}, Icons::CashFlow, Reports.strong,
                  QStringLiteral("Fluxo de Caixa"), QStringLiteral("Fluxo de Caixa"));
    PictureButton *result =
        addButton("Panel16", "Image_Panel16", {260, 292}, Icons::FinancialResult, Reports.strong,
                  QStringLiteral("Resultado Financeiro"), QStringLiteral("Resultado Financeiro"));
    PictureButton *byDueDate = addButton(
        "Panel_Vencimento", "Image_Vencimento", {340, 292}, Icons::Aging, Reports.strong,
        QStringLiteral("Títulos por Vencimento"), QStringLiteral("Títulos por Vencimento"));

    // A figure's frame and its picture emit the same request, so a click anywhere on the figure
    // opens its screen.
    const auto both = [](PictureButton *button, auto *page, auto signal) {
        connect(button, &PictureButton::frameClicked, page, signal);
        connect(button, &PictureButton::pictureClicked, page, signal);
    };
    both(company, this, &ProcessFlowPage::companyRequested);
    both(parties, this, &ProcessFlowPage::partiesRequested);
    both(accounts, this, &ProcessFlowPage::accountsRequested);
    both(receivables, this, &ProcessFlowPage::receivablesRequested);
    both(payables, this, &ProcessFlowPage::payablesRequested);
    both(treasury, this, &ProcessFlowPage::treasuryRequested);
    both(cashFlow, this, &ProcessFlowPage::cashFlowRequested);
    both(result, this, &ProcessFlowPage::financialResultRequested);
    both(byDueDate, this, &ProcessFlowPage::titlesByDueDateRequested);
    // Only the help picture reacts, so a stray click on its frame is harmless.
    help->setFrameClickable(false);
    connect(help, &PictureButton::pictureClicked, this, &ProcessFlowPage::helpRequested);

    // The version label goes at y 530, below the chart, and the site link right under it with a
    // 4-pixel gap. Both take the site's address as their tool tip and are watched by eventFilter.
    m_versionLink = addLink("Label_Versao", versionText(), 530);
    m_webLink = addLink("Label_Site", webAddress(), m_versionLink->geometry().bottom() + 4);
    m_webLink->setStyleSheet(QStringLiteral("color: #204a87; text-decoration: underline;"));
    // Sized again after its style sheet is set, so the label fits the styled text.
    m_webLink->adjustSize();

    // Line buffer of the two reports started here; it is never shown.
    m_reportLines = new QListWidget(this);
    m_reportLines->setObjectName(QStringLiteral("ListBox_drf"));
    m_reportLines->setGeometry(12, 420, 120, 60);
    m_reportLines->hide();

    buildLegend();

    // Under the diagram, beside the reports it leads to.
    m_projection = new QLabel(this);
    m_projection->setObjectName(QStringLiteral("Label_SaldoProjetado"));
    m_projection->setFont(pixelFont(font(), 11, true));
    m_projection->setWordWrap(true);
    m_projection->setCursor(Qt::PointingHandCursor);
    m_projection->setToolTip(QStringLiteral("Click para abrir o Fluxo de Caixa do período"));
    // Placed under the stage areas and as wide as they are; it stays hidden until
    // setCashProjection gives it text.
    m_projection->setGeometry(6, 402, AreaRight - 6, 30);
    // A QLabel has no click signal, so its left clicks are caught in eventFilter.
    m_projection->installEventFilter(this);
    m_projection->hide();

    // The next ninety days under the line, from the same computation; a click on it
    // opens the same cash flow.
    m_chart = new CashProjectionChart(this);
    // Right under the projection line, with the same width.
    m_chart->setGeometry(6, 436, AreaRight - 6, 88);
    connect(m_chart, &CashProjectionChart::clicked, this,
            &ProcessFlowPage::cashProjectionRequested);
    // Hidden until setCashProjectionChart gives it a projection.
    m_chart->hide();

    // The figures are made in the order the diagram reads, which is the Tab key's;
    // coming back here, the focus is on the figure that was opened.
    new PageFocus(this);
}

// The text and its style are replaced together. A warning shows the text in red, otherwise in the
// titles' colour, always on the reports' tint with their colour as a left bar. Empty text hides
// the line.
void ProcessFlowPage::setCashProjection(const QString &text, bool warning)
{
    m_projection->setText(text);
    // A bar in the colour of the reports, as a note that belongs to them.
    m_projection->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-left: 4px solid %3; padding-left: 6px;")
            .arg(warning ? QStringLiteral("#cc0000") : Titles.strong.name(), Reports.tint.name(),
                 Reports.strong.name()));
    m_projection->setVisible(!text.isEmpty());
}

// A null projection hides the chart but leaves its last projection in place; any other is passed
// to the chart and shown.
void ProcessFlowPage::setCashProjectionChart(const CashProjection::Projection *projection)
{
    if (projection)
        m_chart->setProjection(*projection);
    m_chart->setVisible(projection != nullptr);
}

// The address of the site link, also used as the tool tip of both links.
QString ProcessFlowPage::webAddress()
{
    return QStringLiteral("https://vodiri.com.br");
}

QString ProcessFlowPage::versionText()
{
    return QStringLiteral("Versão Beta 1.02.001 - 05/07/2016");
}

// The page's fixed size, the same one the constructor gives it.
QSize ProcessFlowPage::sizeHint() const
{
    return QSize(PageWidth, PageHeight);
}

// Creates a 61 by 61 figure at pos with its picture, frame colour, names and hints. Each figure is
// watched for arrow keys and added to m_figures in the order of creation, which neighbour uses to
// break ties.
PictureButton *ProcessFlowPage::addButton(const char *name, const char *pictureName, QPoint pos,
                                          const char *picturePath, const QColor &color,
                                          const QString &frameHint, const QString &pictureHint)
{
    auto *button = new PictureButton(QString::fromLatin1(picturePath), color, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setPictureObjectName(QString::fromLatin1(pictureName));
    button->setFrameHint(frameHint);
    button->setPictureHint(pictureHint);
    button->setGeometry(QRect(pos, QSize(61, 61)));
    button->installEventFilter(this);
    m_figures.append(button);
    return button;
}

QLabel *ProcessFlowPage::addLink(const char *name, const QString &text, int y)
{
    auto *link = new QLabel(text, this);
    link->setObjectName(QString::fromLatin1(name));
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(webAddress());
    link->installEventFilter(this);
    link->adjustSize();
    link->move(12, y);
    return link;
}

// Builds the legend as rich text: a heading, a note, a table with one row per numbered stage in
// that stage's colour, and a closing note.
void ProcessFlowPage::buildLegend()
{
    auto *legend = new QLabel(this);
    legend->setObjectName(QStringLiteral("legend"));
    legend->setWordWrap(true);
    legend->setTextFormat(Qt::RichText);
    legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // One table row: the number in the stage's colour in the first cell, and the bold title above
    // the text in the second.
    const auto step = [](int number, const QColor &color, const QString &title,
                         const QString &text) {
        return QStringLiteral("<tr><td valign='top' style='padding-right:6px'>"
                              "<span style='color:%1; font-size:15px; font-weight:bold'>%2</span>"
                              "</td><td style='padding-bottom:9px'>"
                              "<span style='color:%1; font-weight:bold'>%3</span><br>%4</td></tr>")
            .arg(color.name())
            .arg(number)
            .arg(title, text);
    };
    QString html = QStringLiteral("<div style='font-size:12px; color:#2e3436'>"
                                  "<p style='font-size:16px; font-weight:bold; color:#204a87'>"
                                  "Como usar</p>"
                                  "<p>O trabalho segue os passos numerados do desenho, da "
                                  "esquerda para a direita e de cima para baixo. Clique numa "
                                  "figura para abrir a tela correspondente.</p><table>");
    html += step(1, Registers.strong, QStringLiteral("Cadastros"),
                 QStringLiteral("Cadastre os dados da sua empresa (com o usuário e a senha de "
                                "acesso), os clientes e fornecedores e as contas de caixa e "
                                "bancos."));
    html += step(2, Titles.strong, QStringLiteral("Títulos"),
                 QStringLiteral("Lance o que os clientes devem à empresa (Contas a Receber) e o "
                                "que a empresa deve aos fornecedores (Contas a Pagar)."));
    html += step(3, Treasury.strong, QStringLiteral("Tesouraria"),
                 QStringLiteral("Registre o dinheiro que entra e sai das contas: recebimentos e "
                                "pagamentos dos títulos, outros lançamentos e transferências."));
    html += step(4, Reports.strong, QStringLiteral("Relatórios"),
                 QStringLiteral("Acompanhe o Fluxo de Caixa, o Resultado Financeiro e os "
                                "Títulos por Vencimento da empresa."));
    html +=
        QStringLiteral("</table><p>Nas telas abertas daqui, a figura <b>Voltar</b> traz você de "
                       "volta a este fluxo. Dúvidas? Clique no <b>?</b> amarelo para abrir o "
                       "manual do sistema.</p></div>");
    legend->setText(html);
    // Twelve pixels in from LegendLeft and from the page's right edge, starting at y 52, 460
    // pixels high.
    legend->setGeometry(LegendLeft + 12, 52, PageWidth - LegendLeft - 24, 460);
}

// Picks, among the figures whose centre lies strictly on the arrow's side of from's centre, the
// one with the lowest score along + 2 × across; null when there is none. Example from the
// receivables figure (centre 164,203) with Right: payables (227,203) scores 63 + 0 = 63 and cash
// flow (227,322) scores 63 + 2 × 119 = 301, so payables wins.
PictureButton *ProcessFlowPage::neighbour(const PictureButton *from, int arrow) const
{
    // The nearest figure on that side, a step across the way counting double, so that
    // an arrow goes along the row or the column before it goes aslant.
    const QPoint origin = from->geometry().center();
    PictureButton *best = nullptr;
    int bestScore = 0;
    for (PictureButton *figure : m_figures) {
        const QPoint d = figure->geometry().center() - origin;
        const bool sideways = arrow == Qt::Key_Left || arrow == Qt::Key_Right;
        const bool backwards = arrow == Qt::Key_Left || arrow == Qt::Key_Up;
        // The distance along the arrow, with the sign flipped for Left and Up. from itself, and
        // any figure beside or behind it, gets along at most 0 and is skipped.
        const int along = (sideways ? d.x() : d.y()) * (backwards ? -1 : 1);
        const int across = sideways ? d.y() : d.x();
        if (along <= 0)
            continue;
        const int score = along + 2 * qAbs(across);
        // On equal scores, the figure that comes first in m_figures stays.
        if (!best || score < bestScore) {
            best = figure;
            bestScore = score;
        }
    }
    return best;
}

bool ProcessFlowPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *figure = qobject_cast<PictureButton *>(watched);
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool arrow =
            key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
        // Arrow keys on a figure are consumed even when there is no neighbour, so they never reach
        // the button itself.
        if (figure && arrow && m_figures.contains(figure)) {
            if (PictureButton *next = neighbour(figure, key))
                next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // A left-button release on either link asks for the site, and the event is consumed.
    if ((watched == m_versionLink || watched == m_webLink) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit webPageRequested();
        return true;
    }
    // The same for the projection line, which asks for the cash flow just as a click on the chart
    // does.
    if (watched == m_projection && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit cashProjectionRequested();
        return true;
    }
    // Everything else gets the default handling.
    return QWidget::eventFilter(watched, event);
}

// Draws in layers: areas first, then stage titles, captions and arrows. The figures are child
// widgets, so they are painted over all of it.
void ProcessFlowPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every text drawing starts from the widget's font and changes only its size and weight.
    const QFont base = font();

    // Stage areas, as steps going down to the right. Their edges between neighbouring
    // buttons run behind the buttons, so each button sits in the area of its stage.
    drawArea(
        painter,
        QPolygon({{6, 46}, {AreaRight, 46}, {AreaRight, 146}, {137, 146}, {137, 240}, {6, 240}}),
        Registers);
    // The titles' area fills the rectangle that the registers' L shape leaves free, a few pixels
    // in from it. Gaps of a few pixels between all the areas leave white seams between the stages.
    drawArea(painter, QPolygon({{140, 150}, {AreaRight, 150}, {AreaRight, 238}, {140, 238}}),
             Titles);
    // Treasury and reports are full-width bands, one under the other.
    drawArea(painter, QPolygon({{6, 244}, {AreaRight, 244}, {AreaRight, 288}, {6, 288}}), Treasury);
    drawArea(painter, QPolygon({{6, 292}, {AreaRight, 292}, {AreaRight, 392}, {6, 392}}), Reports);

    // Names of the stages at the right end of their areas.
    drawStageTitle(painter, base, QRect(300, 52, 168, 80), 1, QStringLiteral("CADASTROS"),
                   QStringLiteral("empresa, clientes e fornecedores, contas"), Registers);
    drawStageTitle(painter, base, QRect(300, 176, 168, 58), 2, QStringLiteral("TÍTULOS"),
                   QStringLiteral("contas a receber e contas a pagar"), Titles);
    drawStageTitle(painter, base, QRect(300, 249, 168, 38), 3, QStringLiteral("TESOURARIA"),
                   QStringLiteral("caixa e bancos"), Treasury);
    // Three report figures fill the right of their area; its name goes to the left.
    drawStageTitle(painter, base, QRect(10, 298, 150, 60), 4, QStringLiteral("RELATÓRIOS"),
                   QStringLiteral("da empresa como um todo"), Reports);

    // What each button opens, beside it.
    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    // Each caption box sits beside or under the figure it names; two-line captions use an explicit
    // line break.
    drawCaption(painter, base, QRect(8, 115, 70, 16), centred, QStringLiteral("Empresa"));
    drawCaption(painter, base, QRect(139, 60, 120, 16), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("Ajuda"));
    drawCaption(painter, base, QRect(139, 74, 120, 16), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("(manual)"), false);
    drawCaption(painter, base, QRect(139, 116, 150, 16), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("Clientes e Fornecedores"));
    drawCaption(painter, base, QRect(8, 186, 60, 48), Qt::AlignRight | Qt::AlignTop,
                QStringLiteral("Contas"));
    drawCaption(painter, base, QRect(8, 200, 60, 32), Qt::AlignRight | Qt::AlignTop,
                QStringLiteral("caixa e\nbancos"), false);
    drawCaption(painter, base, QRect(134, 156, 61, 16), centred, QStringLiteral("Receber"));
    drawCaption(painter, base, QRect(197, 156, 61, 16), centred, QStringLiteral("Pagar"));
    drawCaption(painter, base, QRect(8, 258, 120, 16), Qt::AlignRight | Qt::AlignTop,
                QStringLiteral("Tesouraria"));
    drawCaption(painter, base, QRect(187, 356, 81, 32), centred, QStringLiteral("Fluxo de\nCaixa"));
    drawCaption(painter, base, QRect(250, 356, 81, 32), centred,
                QStringLiteral("Resultado\nFinanceiro"));
    drawCaption(painter, base, QRect(325, 356, 91, 32), centred,
                QStringLiteral("Títulos por\nVencimento"));

    // The flow: registers feed the titles, titles are settled in the treasury, and the
    // treasury's movements make the reports.
    QPainterPath toTitles(QPointF(136, 141));
    // Starts under the registers, runs along the bottom edge of their area, then turns a 14-pixel
    // corner and goes down into the titles' area.
    toTitles.lineTo(268, 141);
    toTitles.quadTo(282, 141, 282, 155);
    toTitles.lineTo(282, 168);
    drawArrow(painter, toTitles, Registers.strong);

    QPainterPath toTreasury(QPointF(240, 236));
    // One curve from the bottom of the titles, down and to the left, ending just right of the
    // treasury figure.
    toTreasury.quadTo(240, 266, 201, 266);
    drawArrow(painter, toTreasury, Titles.strong);

    QPainterPath toReports(QPointF(165, 298));
    // Down from the treasury band and to the right, ending just left of the cash flow figure.
    toReports.quadTo(165, 324, 192, 324);
    drawArrow(painter, toReports, Treasury.strong);
}
