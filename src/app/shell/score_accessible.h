// The score as a screen reader reads it: a label named "Score: 10" whose value is the number.
#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace orbillo {

class ScoreAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScoreAccessible(QLabel* score);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    // The game alone writes the score.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // The score's caption has changed: a reader that follows it hears the new number.
    static void TellChanged(QLabel* score);
};

}  // namespace orbillo
