#pragma once

#include <QWidget>

class DataSets;
class DBGrid;

// Search of the treasury movements: the grid over the movement search query and
// the way back to the treasury page.
class MovementSearchPage : public QWidget
{
    Q_OBJECT
public:
    explicit MovementSearchPage(DataSets &data, QWidget *parent = nullptr);

signals:
    void backRequested();
};
