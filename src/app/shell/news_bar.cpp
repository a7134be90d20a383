// The news of the game, carried to a screen reader by a notification that only it sees.
#include "app/shell/news_bar.h"

#include <QAccessible>
#include <QLabel>

namespace orbillo {
namespace {

constexpr char kItemName[] = "News";

}  // namespace

NewsBar::NewsBar(QWidget* parent)
    : QWidget(parent), item_(new QWidget(this)), text_(new QLabel(item_)) {
    setObjectName(QStringLiteral("NewsBar"));
    item_->setObjectName(QLatin1String(kItemName));
    text_->setObjectName(QStringLiteral("NewsText"));
    // Never on the screen: a sighted player sees the same window as without it.
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
}

void NewsBar::Announce(const QString& text) {
    if (text.isEmpty()) return;
    text_->setText(text);
    if (!QAccessible::isActive()) return;
    QAccessibleEvent shown(item_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QString NewsBar::lastNews() const { return text_->text(); }

bool NewsBar::IsNotification(const QWidget* widget) {
    return widget && widget->objectName() == QLatin1String(kItemName) &&
           qobject_cast<const NewsBar*>(widget->parentWidget());
}

}  // namespace orbillo
