#pragma once

#include <QWidget>

// The band at the top of every page: the product heading and the page's title.
class PageHeader : public QWidget
{
    Q_OBJECT
public:
    explicit PageHeader(const QString &title, QWidget *parent = nullptr);
    static QString heading() { return QStringLiteral("VODIRI - Controle Financeiro"); }
};
