// The score over the poster: digits in the colour of the balls just cleared, with a thin halo
// of the opposite lightness, so that yellow reads on the pale sky as well as blue does.
#pragma once

#include <QColor>
#include <QLabel>

namespace orbillo {

class ScoreLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ScoreLabel(QWidget* parent = nullptr);

    // Sized to its text as a label is, with room for the halo to the right and below; the
    // digits stand where a plain label puts them.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The halo around digits of this colour: a deep navy or white, whichever differs more in
    // lightness from them.
    static QColor HaloFor(const QColor& digits);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orbillo
