// The winners' windows as a screen reader reads them: the name dialog's pictures are buttons
// that can be pressed, and the winners window is a dialog whose rows each tell place, name and
// points in one line.
#pragma once

#include <QAccessibleWidget>

namespace orbillo {

class PressableImage;
class WinnersWindow;

class PressableImageAccessible final : public QAccessibleWidget {
public:
    explicit PressableImageAccessible(PressableImage* image);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

class WinnersAccessible final : public QAccessibleWidget {
public:
    explicit WinnersAccessible(WinnersWindow* window);

    QString text(QAccessible::Text t) const override;
    // The score captions are left out: each row's name caption already reads its points.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> Shown() const;
};

}  // namespace orbillo
