// The score label's name and value for a screen reader, and the news of a new score.
#include "app/shell/score_accessible.h"

#include <QLabel>
#include <limits>

namespace orbillo {

ScoreAccessible::ScoreAccessible(QLabel* score)
    : QAccessibleWidget(score, QAccessible::StaticText) {}

void* ScoreAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The caller turns the void pointer straight back into a value interface, so it must hold the
    // address of that base; a plain this could point elsewhere in the object.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ScoreAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: {
            // The number in the name too: a flat review reads names, not values.
            const QString points = static_cast<const QLabel*>(widget())->text();
            return points.isEmpty() ? QStringLiteral("Score") : QStringLiteral("Score: ") + points;
        }
        case QAccessible::Value:
            return static_cast<const QLabel*>(widget())->text();
        default:
            return QAccessibleWidget::text(t);
    }
}

QVariant ScoreAccessible::currentValue() const {
    // The label's text is the only source of the number: "120" gives 120, and text that is not a
    // whole number gives 0.
    return static_cast<const QLabel*>(widget())->text().toLongLong();
}

QVariant ScoreAccessible::maximumValue() const { return std::numeric_limits<std::int32_t>::max(); }

void ScoreAccessible::TellChanged(QLabel* score) {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(score, score->text().toLongLong());
    QAccessible::updateAccessibility(&event);
    QAccessibleEvent renamed(score, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

}  // namespace orbillo
