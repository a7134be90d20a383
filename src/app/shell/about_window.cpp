// The controls of the About window, its splash and its highlight.
#include "app/shell/about_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/presentation/sprite_pixmaps.h"
#include "app/shell/click_away_dialog.h"
#include "app/shell/elliptic_region.h"
#include "app/shell/window_look.h"

namespace orbillo {
namespace {

constexpr float kWidth = 5160;
constexpr float kHeight = 3750;
// The wait between two steps of the highlight: 0.04 s, compared in single precision.
constexpr float kHighlightStep = 0.04f;
constexpr double kHighlightStepMs = 40;

// A transparent red caption at its place, as wide and high as its text.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, float left, float top,
                double points) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(GameFont(kSansSerif, points, true));
    SetForeColor(*label, kCaptionRed);
    label->move(TwipsToPixels(left), TwipsToPixels(top));
    label->adjustSize();
    return label;
}

QLineEdit* ReadOnlyBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setGeometry(place);
    box->setFont(GameFont(kSansSerif, 12, true));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kNavy);
    palette.setColor(QPalette::Text, kCaptionRed);
    box->setPalette(palette);
    return box;
}

void CentreAcross(QWidget& control, int windowWidth) {
    control.move((windowWidth - control.width()) / 2, control.y());
}

}  // namespace

AboutWindow::AboutWindow(Clock& clock, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), clock_(clock) {
    setObjectName(QStringLiteral("About"));
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
    SetBackColor(*this, kNavy);

    QLabel* title = Caption(this, "LblOrbillo", QStringLiteral("Orbillo"), 1200, 360, 39);
    // The icon stands where the name's first letter is, and covers it: the balls are the O.
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(LoadPicture(QStringLiteral("icon_64"), devicePixelRatioF()));
    image->setScaledContents(true);
    image->setGeometry(TwipsRect(960, 480, 840, 840));

    QLabel* version = Caption(this, "LblVersion", QStringLiteral("Version 2.00"), 1920, 1320, 12);
    version->setAttribute(Qt::WA_NoMousePropagation);

    txtEmail_ = ReadOnlyBox(this, "txtEmail", TwipsRect(360, 2520, 3030, 495));
    txtEmail_->setText(QString::fromLatin1(kContactAddress));
    txtEmail_->setCursorPosition(0);
    CentreAcross(*txtEmail_, width());
    QLabel* enjoy =
        Caption(this, "Enjoy", QStringLiteral("Enjoy and good luck! :-)"), 360, 3000, 12);
    CentreAcross(*enjoy, width());

    // Empty, borderless and navy on navy: it is there, but nobody sees it.
    text1_ = ReadOnlyBox(this, "Text1", TwipsRect(120, 3360, 150, 195));
    text1_->setFrame(false);

    txtEmail_->installEventFilter(this);
    text1_->installEventFilter(this);
    // A screen reader names the window by what it says; the greeting is read with it.
    setAccessibleName(title->text() + QStringLiteral(", ") + version->text());

    SetEllipticRegion(*this);
    if (QWidget* window = owner ? owner->window() : nullptr) {
        move(CentredOn(window->frameGeometry(), frameGeometry().size()));
    }
}

void AboutWindow::showSplash() {
    show();
    // The main window's timers get their turn here, the tune's first tick among them.
    QCoreApplication::processEvents();
    setCursor(Qt::WaitCursor);
    QWidget::setTabOrder(txtEmail_, text1_);
    txtEmail_->setFocus();
    // Qt selects a whole text box that gets the focus of a window as it first opens; this one
    // shows its address plain until a click highlights it.
    txtEmail_->deselect();
}

// Kept, the buffer would hold a third of a megabyte for a window most runs never show again.
void AboutWindow::hideSplash() {
    hide();
    unsetCursor();
    destroy();
}

void AboutWindow::HighlightAndHide() {
    txtEmail_->setFocus();
    double t = clock_.ElapsedMs();
    for (int n = 1; n <= kHighlightSteps; ++n) {
        txtEmail_->setSelection(0, n);
        // Painted now: the event loop does not run until the window hides.
        txtEmail_->repaint();
        while (static_cast<float>((clock_.ElapsedMs() - t) / 1000) < kHighlightStep) {
            clock_.WaitUntil(t + kHighlightStepMs);
        }
        t = clock_.ElapsedMs();
    }
    hide();
    // The next About command opens on the plain address again.
    txtEmail_->deselect();
}

void AboutWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AboutWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) HighlightAndHide();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (IsClickKey(*event)) HighlightAndHide();
}

// The address box has the focus, and would take Space and the arrows for itself.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsClickKey(*static_cast<QKeyEvent*>(event))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orbillo
