// What each view operation of the rules does to the widgets of the main window.
#include "app/presentation/widget_board_view.h"

#include <QAccessible>

#include "app/presentation/board_accessible.h"
#include "app/presentation/board_grid.h"
#include "app/presentation/qt_color.h"
#include "app/shell/score_accessible.h"
#include "core/presentation/spoken_text.h"

namespace orbillo {
namespace {

// A box now shows another colour, or none: a screen reader that follows it hears its new name.
// The frames of one ball's bounce change no name and tell nothing.
void TellIfRenamed(PictureBox* box, int colorBefore) {
    if (!QAccessible::isActive() || ShownColor(*box) == colorBefore) return;
    if (auto* grid = qobject_cast<BoardGrid*>(box->parentWidget())) {
        grid->announceRenamed(grid->indexOf(box));
        return;
    }
    QAccessibleEvent event(box, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

WidgetBoardView::WidgetBoardView(const BoardWidgets& widgets, const SpritePixmaps& sprites)
    : w_(widgets), sprites_(sprites) {}

// The rules pause right after many of these calls without returning to the event loop, so
// each change is painted at once: every frame of a hop reaches the screen during its wait.
void WidgetBoardView::SetSquareSprite(int square, int sprite) {
    PictureBox* box = w_.squares[square];
    const int before = ShownColor(*box);
    box->setPicture(sprites_.Sprite(sprite), sprite);
    box->repaint();
    TellIfRenamed(box, before);
}

void WidgetBoardView::ClearSquare(int square) {
    PictureBox* box = w_.squares[square];
    const int before = ShownColor(*box);
    box->clearPicture();
    box->repaint();
    TellIfRenamed(box, before);
}

bool WidgetBoardView::SquareEmpty(int square) const { return !w_.squares[square]->hasPicture(); }

void WidgetBoardView::SetNextSprite(int box, int sprite) {
    const int before = ShownColor(*w_.next[box]);
    w_.next[box]->setPicture(sprites_.Sprite(sprite), sprite);
    w_.next[box]->repaint();
    TellIfRenamed(w_.next[box], before);
}

void WidgetBoardView::ClearNext(int box) {
    const int before = ShownColor(*w_.next[box]);
    w_.next[box]->clearPicture();
    w_.next[box]->repaint();
    TellIfRenamed(w_.next[box], before);
}

// isHidden, not isVisible: the label counts as shown even before the window first appears.
bool WidgetBoardView::ScoreVisible() const { return !w_.score->isHidden(); }

void WidgetBoardView::SetScoreVisible(bool visible) {
    w_.score->setVisible(visible);
    RepaintScore();
}

void WidgetBoardView::SetScoreCaption(const std::string& text) {
    w_.score->setText(QString::fromStdString(text));
    w_.score->adjustSize();
    RepaintScore();
    ScoreAccessible::TellChanged(w_.score);
}

void WidgetBoardView::SetScoreColor(std::int32_t rgb) {
    QPalette palette = w_.score->palette();
    palette.setColor(QPalette::WindowText, ToQColor(rgb));
    w_.score->setPalette(palette);
    RepaintScore();
}

// The label is transparent: its panel is painted again, under the old text and the new.
void WidgetBoardView::RepaintScore() {
    if (QWidget* panel = w_.score->parentWidget()) panel->repaint();
}

void WidgetBoardView::SetCaption(const std::string& caption) {
    w_.window->setWindowTitle(QString::fromStdString(caption));
}

bool WidgetBoardView::JumpEnabled() const { return w_.jump->isActive(); }

void WidgetBoardView::SetJumpEnabled(bool enabled) {
    // Enabling the bounce while it runs keeps its count (QTimer::start would restart it): the
    // next tick comes when it was due.
    if (enabled && !w_.jump->isActive()) w_.jump->start();
    if (!enabled) w_.jump->stop();
}

int WidgetBoardView::JumpInterval() const { return w_.jump->interval(); }

bool WidgetBoardView::Mark(Option option) const {
    return w_.marks[static_cast<std::size_t>(Index(option))]->isChecked();
}

void WidgetBoardView::SetMark(Option option, bool on) {
    w_.marks[static_cast<std::size_t>(Index(option))]->setChecked(on);
}

namespace {

void ShowCaption(QLabel* label, const WinnerLabel& caption) {
    if (!label) return;
    label->setText(QString::fromStdString(caption.caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(caption.red ? kRed : kBlue));
    label->setPalette(palette);
}

}  // namespace

void WidgetBoardView::ShowWinnerRow(int row, const WinnerLabel& name, const WinnerLabel& score) {
    names_.at(row) = name;
    scores_.at(row) = score;
    written_.at(row) = true;
    ShowRowCaptions(row);
}

void WidgetBoardView::ShowWinnerRowsIn(const std::array<QLabel*, 10>& liders,
                                       const std::array<QLabel*, 10>& num) {
    w_.liders = liders;
    w_.num = num;
    for (int row = 0; row < static_cast<int>(names_.size()); ++row) {
        if (written_[row]) ShowRowCaptions(row);
    }
}

void WidgetBoardView::ShowRowCaptions(int row) {
    const WinnerLabel& name = names_[row];
    const WinnerLabel& score = scores_[row];
    ShowCaption(w_.liders[row], name);
    ShowCaption(w_.num[row], score);
    // A screen reader reads the row in one line from the name's caption.
    if (QLabel* label = w_.liders[row]) {
        label->setAccessibleName(
            QString::fromStdString(WinnerRowSpoken(row, name.caption, score.caption)));
    }
}

}  // namespace orbillo
