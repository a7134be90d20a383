// Which of the game's controls a screen reader reads through an interface of the game's own.
#include "app/shell/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/presentation/board_accessible.h"
#include "app/presentation/board_grid.h"
#include "app/shell/news_bar.h"
#include "app/shell/score_accessible.h"
#include "app/shell/score_label.h"
#include "app/winners/pressable_image.h"
#include "app/winners/winners_accessible.h"
#include "app/winners/winners_window.h"

namespace orbillo {
namespace {

// Where the box stands decides its reader: a child of the board grid is a square whatever its
// name, and any other is known only by its object name. Null leaves the box to Qt's own widget
// interface.
QAccessibleInterface* PictureBoxInterface(PictureBox* box) {
    if (qobject_cast<BoardGrid*>(box->parentWidget())) return new SquareAccessible(box);
    const QString name = box->objectName();
    static const QLatin1String kNext("NextBall_");
    if (name.startsWith(kNext)) {
        // The digits after the prefix are the box's number: "NextBall_2" gives 2. toInt gives 0
        // for a suffix that is no number, so such a name would read as box 0.
        return new NextBallAccessible(box, QStringView(name).mid(kNext.size()).toInt());
    }
    return nullptr;
}

// Asked for each class of an object from its own up to QObject; the first answer is kept.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    // The class name is ignored and the casts alone decide, so every round for one object gets the
    // same answer. Qt owns the interface returned.
    if (auto* grid = qobject_cast<BoardGrid*>(object)) return new BoardAccessible(grid);
    if (auto* box = qobject_cast<PictureBox*>(object)) return PictureBoxInterface(box);
    if (auto* score = qobject_cast<ScoreLabel*>(object)) return new ScoreAccessible(score);
    if (auto* image = qobject_cast<PressableImage*>(object)) {
        return new PressableImageAccessible(image);
    }
    if (auto* winners = qobject_cast<WinnersWindow*>(object)) return new WinnersAccessible(winners);
    if (auto* bar = qobject_cast<NewsBar*>(object)) {
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    }
    // This cast fits every widget, so it stands last. An object that is no widget arrives as null,
    // which IsNotification must accept.
    if (auto* widget = qobject_cast<QWidget*>(object); NewsBar::IsNotification(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
    // The static's initialiser runs on the first call only, so later calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace orbillo
