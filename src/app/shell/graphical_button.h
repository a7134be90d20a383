// A command button painted in one back colour inside a raised 3D edge that sinks while the
// button is held down.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace orbillo {

class GraphicalButton : public QAbstractButton {
    Q_OBJECT

public:
    GraphicalButton(const QString& caption, const QColor& backColor, QWidget* parent = nullptr);

    QColor backColor() const { return backColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backColor_;
};

}  // namespace orbillo
