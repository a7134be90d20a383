// Pressing the name dialog's pictures from a screen reader, and the rows it reads in the
// winners window.
#include "app/winners/winners_accessible.h"

#include <QTimer>

#include "app/winners/pressable_image.h"
#include "app/winners/winners_window.h"

namespace orbillo {

PressableImageAccessible::PressableImageAccessible(PressableImage* image)
    : QAccessibleWidget(image, QAccessible::Button) {}

QStringList PressableImageAccessible::actionNames() const { return {pressAction()}; }

void PressableImageAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction()) return;
    // Once the reader has had its answer: the press closes the window it came from.
    auto* image = static_cast<PressableImage*>(widget());
    QTimer::singleShot(0, image, &PressableImage::clicked);
}

WinnersAccessible::WinnersAccessible(WinnersWindow* window)
    : QAccessibleWidget(window, QAccessible::Dialog) {}

QString WinnersAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QStringLiteral("Winners List");
    return QAccessibleWidget::text(t);
}

QList<QWidget*> WinnersAccessible::Shown() const {
    QList<QWidget*> shown;
    for (QObject* child : widget()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->objectName().startsWith(QLatin1String("Num_"))) {
            shown.append(w);
        }
    }
    return shown;
}

int WinnersAccessible::childCount() const { return static_cast<int>(Shown().size()); }

QAccessibleInterface* WinnersAccessible::child(int index) const {
    const QList<QWidget*> shown = Shown();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int WinnersAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    return static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
}

}  // namespace orbillo
