// What the game tells a screen reader as it happens: a status bar that is never drawn, whose one
// notification is shown to the reader, not the screen, each time there is news. Orca speaks a
// notification of a status bar as its text alone, when it appears, wherever the focus is.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace orbillo {

class NewsBar final : public QWidget {
    Q_OBJECT

public:
    explicit NewsBar(QWidget* parent);

    // Tells the reader; an empty text tells nothing.
    void Announce(const QString& text);
    QString lastNews() const;

    // Which of its widgets a screen reader reads as the notification.
    static bool IsNotification(const QWidget* widget);

private:
    QWidget* item_;
    QLabel* text_;
};

}  // namespace orbillo
