// The controls of the winners window, its place over the main window, and its dragging.
#include "app/winners/winners_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/presentation/device_lines.h"
#include "app/presentation/sprite_pixmaps.h"
#include "app/shell/click_away_dialog.h"
#include "app/shell/graphical_button.h"
#include "app/shell/window_look.h"
#include "app/shell/window_system.h"

namespace orbillo {
namespace {

const QColor kLightYellow = ToQColor(0x0080FFFF);

// The hands are 32 pixels square with the palm's middle as the hot spot.
QCursor HandCursor(const QString& name, qreal ratio) {
    return QCursor(LoadPicture(name, ratio), 16, 16);
}

// A caption of a row: light yellow with a thin black line around it, whatever the colour of
// its text, which is the row's (blue, or red for the result of the game in play).
class RowCaption final : public QLabel {
public:
    explicit RowCaption(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setContentsMargins(2, 1, 1, 1);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        SetBackColor(*this, kLightYellow);
        SetForeColor(*this, Qt::blue);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter p(this);
        const DevicePixels device = PaintInDevicePixels(p, rect());
        DrawBox(p, device.rect, device.line, Qt::black);
    }
};

QLabel* RowLabel(QWidget* parent, const QString& name, const QRect& place, double points) {
    auto* label = new RowCaption(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(GameFont(kArial, points, true));
    return label;
}

}  // namespace

WinnersWindow::WinnersWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
      openHand_(HandCursor(QStringLiteral("hand_open"), devicePixelRatioF())),
      closedHand_(HandCursor(QStringLiteral("hand_closed"), devicePixelRatioF())) {
    setObjectName(QStringLiteral("Winners"));
    setFixedSize(TwipsToPixels(kWinnersWidth), TwipsToPixels(kWinnersHeight));
    SetBackColor(*this, kNavy);
    // The title and the rows take no press themselves: theirs fall through to the window, as
    // does their pointer, the open hand.
    setCursor(openHand_);

    auto* title = new QLabel(QStringLiteral("Winners List"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(TwipsRect(840, 240, 3015, 495));
    title->setFont(GameFont(kArial, 24, true));
    SetForeColor(*title, kCaptionRed);

    for (int i = 0; i < kWinnerRows; ++i) {
        const float top = 850.0f + 375.0f * static_cast<float>(i);
        liders_[i] =
            RowLabel(this, QStringLiteral("Liders_%1").arg(i), TwipsRect(100, top, 3410, 375), 12);
        num_[i] =
            RowLabel(this, QStringLiteral("Num_%1").arg(i), TwipsRect(3510, top, 1045, 375), 13.5);
        num_[i]->setWordWrap(true);
    }

    auto* ok = new GraphicalButton(QStringLiteral("OK"), kLightYellow, this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(TwipsRect(1920, 5040, 1095, 495));
    ok->setFont(GameFont(kArial, 12, true));
    ok->setCursor(Qt::ArrowCursor);
    connect(ok, &QAbstractButton::clicked, this, &WinnersWindow::HideAndHandBackKeys);
}

void WinnersWindow::PlaceWinnersWindow(float mainLeft, float mainTop, float mainWidth,
                                       float mainHeight) {
    // The compositor puts the window where it sees fit, and where the player drops it, and
    // tells no one: there is no place to set and none to remember.
    if (CompositorPlacesWindows()) return;
    if (placeKnown_) {
        move(TwipsToPixels(place_.left), TwipsToPixels(place_.top));
        return;
    }
    // Made just now, the window has no frame yet, which Qt then counts a pixel short of none.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    const TwipsPoint centred = CentredOver(mainLeft, mainTop, mainWidth, mainHeight,
                                           static_cast<float>(size.width()) * kTwipsPerPixel,
                                           static_cast<float>(size.height()) * kTwipsPerPixel);
    move(TwipsToPixels(centred.left), TwipsToPixels(centred.top));
    // What the window system made of it, whole pixels, is what is remembered.
    RememberPlace();
    placeKnown_ = true;
}

void WinnersWindow::showRows() {
    for (int i = 0; i < kWinnerRows; ++i) {
        liders_[i]->update();
        num_[i]->update();
    }
    showWithKeys();
}

// An owned window stands above its owner anyway; it is shown, and given the keys.
void WinnersWindow::showWithKeys() {
    show();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

bool WinnersWindow::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsClickKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// The main window had the keys before this one was clicked; with no window manager, or one
// that does not hand them back, hiding this one would leave them with no window at all.
void WinnersWindow::HideAndHandBackKeys() {
    hide();
    QWidget* owner = parentWidget();
    if (owner && owner->isVisible()) owner->activateWindow();
}

void WinnersWindow::keyPressEvent(QKeyEvent* event) {
    if (!IsClickKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    HideAndHandBackKeys();
}

void WinnersWindow::RememberPlace() {
    const QPoint corner = frameGeometry().topLeft();
    place_ = {static_cast<float>(corner.x()) * kTwipsPerPixel,
              static_cast<float>(corner.y()) * kTwipsPerPixel};
}

void WinnersWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || dragging_) return;
    setCursor(closedHand_);
    if (CompositorPlacesWindows()) {
        // The compositor's own move follows the mouse; the window hears of neither its new
        // place nor, on every compositor, of the drop, so the open hand comes back with the
        // next event of the pointer.
        systemMove_ = windowHandle() && windowHandle()->startSystemMove();
        if (!systemMove_) setCursor(openHand_);
        return;
    }
    dragging_ = true;
    grabOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void WinnersWindow::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    EndSystemMove();
    if (dragging_) move(event->globalPosition().toPoint() - grabOffset_);
}

void WinnersWindow::enterEvent(QEnterEvent* event) {
    EndSystemMove();
    QWidget::enterEvent(event);
}

void WinnersWindow::EndSystemMove() {
    if (!systemMove_) return;
    systemMove_ = false;
    setCursor(openHand_);
}

void WinnersWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    EndSystemMove();
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    RememberPlace();
    setCursor(openHand_);
}

}  // namespace orbillo
