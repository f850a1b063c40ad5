#pragma once

#include <QRadioButton>

// A radio button that takes a click anywhere on its coloured strip, not only
// on its circle and caption: the strips are the buttons users see. An arrow
// key moves to the neighbouring button of the group and chooses it, also
// before anything is chosen, as radio groups do on Windows, in GTK and on
// the web; Qt alone chooses only when the focused button was chosen.
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    OptionButton(const QString &caption, QWidget *parent);

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
};
