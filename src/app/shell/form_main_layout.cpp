// The controls of the main window and their places, given in twips (1/1440 inch, 15 to a pixel
// at the 96 dots per inch the layout is measured for).
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include "app/presentation/board_grid.h"
#include "app/shell/form_main.h"
#include "app/shell/graphical_button.h"
#include "app/shell/news_bar.h"
#include "app/shell/qt_text.h"
#include "app/shell/score_label.h"
#include "app/shell/twips.h"
#include "app/shell/window_look.h"
#include "core/shell/command_table.h"
#include "core/shell/main_window_start.h"

namespace orbillo {
namespace {

// The rules text of the help panel; the two leading blanks indent its first line.
const char kRulesText[] =
    "  Each time you see some colored bowls on the board. The bowls can move from square to "
    "square upright and aflat - just click on the bowl and then click on empty square; if "
    "another bowls don't block the way your jumping bowl will appear in the square you want "
    "to. If five or more bowls of the same color are side by side they disappear. If not - "
    "next three bowls arise. You should try to prevent the board to be filled up as far as "
    "possible.";

}  // namespace

void FormMain::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("FormMainClient"));
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, ToQColor(kFaceColor));
    client->setPalette(palette);
    setCentralWidget(client);

    // No control needs a font to be made, and nothing is measured until its font is set
    // (LayOutControls): the fonts' database may still be being read (FontsInAdvance).
    BuildToolbar(client);
    BuildBoard(client);
    BuildSidePanel(client);
    news_ = new NewsBar(client);

    jump_ = new QTimer(this);
    jump_->setObjectName(QStringLiteral("Jump"));
    jump_->setInterval(kMainWindowStart.jumpIntervalMs);
    jump_->setTimerType(Qt::PreciseTimer);

    // The window system's window, still unmapped, is made now too: its requests and their
    // answers took 0.5 ms of the window's showing, and need no font either.
    (void)winId();
}

// The fonts, the score, which is as large as its font makes it, and the poster, which the
// picture reader has had the longest time to decode by now; then the first layout with them.
// The client's font is every control's that has none of its own. The window takes its size
// from its client area and the menu bar; the player cannot change it, only the Resize command
// can.
void FormMain::LayOutControls() {
    centralWidget()->setFont(GameFont(kArial, 13.5, true));
    const QFont tools = GameFont(kSerif, 12, true);
    for (GraphicalButton* button : toolButtons_) {
        if (button) button->setFont(tools);
    }
    score_->setFont(GameFont(kArial, 36, true));
    score_->setHidden(!kMainWindowStart.scoreVisible);
    score_->adjustSize();
    helpText_->setFont(GameFont(kSansSerif, 12, true));
    sidePanel_->setPicture(inAdvance_.TakePoster(devicePixelRatioF()));

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetClientSize(TwipsToPixels(kMainWidth), TwipsToPixels(kMainHeight));
    move(TwipsToPixels(kMainLeft), TwipsToPixels(kMainTop));
    initialWidth_ = static_cast<float>(centralWidget()->width()) * kTwipsPerPixel;
    initialHeight_ = static_cast<float>(centralWidget()->height()) * kTwipsPerPixel;
    resizeMargin_ = ResizeMargin(static_cast<float>(screen()->geometry().width()) * kTwipsPerPixel);
}

void FormMain::BuildToolbar(QWidget* client) {
    for (const CommandRow& row : kCommands) {
        if (!row.tool) continue;
        const ToolDesign& design = *row.tool;
        const QColor back = design.backColor != 0 ? ToQColor(design.backColor)
                                                  : client->palette().color(QPalette::ToolTipBase);
        auto* button = new GraphicalButton(ToQString(design.caption), back, client);
        button->setObjectName(ToQString(design.name));
        button->setToolTip(ToQString(design.toolTip));
        button->setGeometry(TwipsRect(717.0f * static_cast<float>(design.place), 30, 717, 500));
        toolButtons_[static_cast<std::size_t>(design.place)] = button;
    }
    for (int n = 0; n < 3; ++n) {
        auto* box = new PictureBox(PictureBox::Border::Sunken3D, client);
        box->setObjectName(QStringLiteral("NextBall_%1").arg(n));
        box->setGeometry(TwipsRect(4305.0f + 410.0f * n, 30, 410, 500));
        // The preview only shows; a click on it goes nowhere.
        box->setEnabled(false);
        nextBalls_[n] = box;
    }
}

void FormMain::BuildBoard(QWidget* client) {
    // The squares lie in one control that takes the keys for them; it paints nothing itself,
    // and the squares stand where they stood without it.
    board_ = new BoardGrid(client);
    board_->setGeometry(TwipsRect(0, 600, 615.0f * kBoardSide, 615.0f * kBoardSide));
    for (int i = 0; i < kSquares; ++i) {
        auto* square = new PictureBox(PictureBox::Border::Sunken3D, board_);
        square->setObjectName(QStringLiteral("Square_%1").arg(i));
        square->setGeometry(
            TwipsRect(615.0f * (i % kBoardSide), 615.0f * (i / kBoardSide), 615, 615));
        squares_[i] = square;
    }
    board_->setSquares(squares_);
}

void FormMain::BuildSidePanel(QWidget* client) {
    // Made after the board, so it lies over the right edge of the last column, where the two
    // overlap by one pixel.
    sidePanel_ = new PictureBox(PictureBox::Border::Sunken3D, client);
    sidePanel_->setObjectName(QStringLiteral("SidePanel"));
    sidePanel_->setGeometry(TwipsRect(5520, 0, kSidePanelWidth, 6135));
    const QPoint inside = sidePanel_->clientOrigin();

    score_ = new ScoreLabel(sidePanel_);
    score_->setObjectName(QStringLiteral("Score"));
    QPalette scorePalette = score_->palette();
    scorePalette.setColor(QPalette::WindowText, ToQColor(kMainWindowStart.scoreColor));
    score_->setPalette(scorePalette);
    // A click on the score is the label's and does nothing: it does not reach the panel
    // beneath, whose click shows the rules.
    score_->setAttribute(Qt::WA_NoMousePropagation);
    score_->move(inside);

    help_ = new PictureBox(PictureBox::Border::None, sidePanel_);
    help_->setObjectName(QStringLiteral("Help"));
    help_->setGeometry(TwipsRect(0, 0, 4000, 6855).translated(inside));
    // Its picture comes with the first showing (RulesCommand).
    help_->hide();

    // A click on the text is not taken by the label and reaches the Help panel beneath.
    helpText_ = new QLabel(QString::fromLatin1(kRulesText), help_);
    helpText_->setObjectName(QStringLiteral("HelpText"));
    helpText_->setGeometry(TwipsRect(600, 0, 3255, 6135));
    helpText_->setWordWrap(true);
    helpText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette helpPalette = helpText_->palette();
    helpPalette.setColor(QPalette::WindowText, ToQColor(0x000000FF));
    helpText_->setPalette(helpPalette);
}

void FormMain::SetClientSize(int width, int height) {
    centralWidget()->setFixedSize(width, height);
    // Applied now rather than at the next layout pass, so the size is right on return.
    layout()->activate();
}

}  // namespace orbillo
