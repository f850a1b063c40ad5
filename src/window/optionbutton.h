#pragma once

#include <QRadioButton>

// A radio button that takes a click anywhere on its coloured strip, not only
// on its circle and caption: the strips are the buttons users see.
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    OptionButton(const QString &caption, QWidget *parent);

protected:
    bool hitButton(const QPoint &pos) const override;
};
