// The menus of the main window, and what runs each command: menu items, toolbar buttons,
// function keys, Esc, the board's squares and keys, the side panel and the Jump timer.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "app/presentation/board_grid.h"
#include "app/shell/form_main.h"
#include "app/shell/graphical_button.h"
#include "core/shell/main_window_start.h"

namespace orbillo {
namespace {

// The parent owns the action, so nothing here deletes it. Without a shortcut argument the key
// sequence is empty, and the action runs from its menu alone.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption,
                    QKeySequence shortcut = {}) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// Setting the first mark emits toggled() but not triggered(), so building an option never runs its
// command.
QAction* MakeOption(QObject* parent, const char* name, const QString& caption,
                    QKeySequence shortcut, bool markAtStart) {
    QAction* action = MakeAction(parent, name, caption, shortcut);
    action->setCheckable(true);
    action->setChecked(markAtStart);
    return action;
}

}  // namespace

// Has to run before BuildMenus and ConnectCommands, which both use the pointers filled in here.
void FormMain::BuildActions() {
    mnuStart_ = MakeAction(this, "mnuStart", QStringLiteral("&Start"), Qt::Key_F2);
    mnuList_ = MakeAction(this, "mnuList", QStringLiteral("&Winners"), Qt::Key_F8);
    // No key is given here because ConnectCommands binds Esc through a QShortcut of its own. The
    // same key on both would be ambiguous to Qt, and neither would then run the command.
    mnuExit_ = MakeAction(this, "mnuExit", QStringLiteral("&Exit"));
    const OptionMarks& marks = kMainWindowStart.marks;
    mnuScore_ = MakeOption(this, "mnuScore", QStringLiteral("S&core"), Qt::Key_F6, marks.score);
    mnuShownext_ =
        MakeOption(this, "mnuShownext", QStringLiteral("Show &next"), Qt::Key_F3, marks.showNext);
    mnuTrace_ = MakeOption(this, "mnuTrace", QStringLiteral("&Trace"), Qt::Key_F4, marks.trace);
    mnuSound_ = MakeOption(this, "mnuSound", QStringLiteral("So&und"), Qt::Key_F5, marks.sound);
    rs_ = MakeAction(this, "RS", QStringLiteral("Resize"));
    mnuRules_ = MakeAction(this, "mnuRules", QStringLiteral("How to play"), Qt::Key_F1);
    mnuAbout_ = MakeAction(this, "mnuAbout", QStringLiteral("About"));
}

void FormMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* game = bar->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("mnuGame"));
    game->addAction(mnuStart_);
    game->addAction(mnuList_);
    game->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    game->addAction(mnuExit_);

    QMenu* style = bar->addMenu(QStringLiteral("St&yle"));
    style->setObjectName(QStringLiteral("mnuStyle"));
    style->addAction(mnuScore_);
    style->addAction(mnuShownext_);
    style->addAction(mnuTrace_);
    style->addAction(mnuSound_);

    // Resize has no submenu: a click on it in the bar runs it.
    bar->addAction(rs_);

    QMenu* help = bar->addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(mnuRules_);
    help->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    help->addAction(mnuAbout_);
}

// Needs the controls as well as the actions to exist, since it connects the buttons, squares,
// panels and timer directly.
void FormMain::ConnectCommands() {
    connect(mnuStart_, &QAction::triggered, this, &FormMain::StartCommand);
    connect(mnuList_, &QAction::triggered, this, &FormMain::ShowWinnersWindow);
    connect(mnuExit_, &QAction::triggered, this, &FormMain::ExitCommand);
    connect(rs_, &QAction::triggered, this, &FormMain::ResizeCommand);
    connect(mnuRules_, &QAction::triggered, this, &FormMain::RulesCommand);
    connect(mnuAbout_, &QAction::triggered, this, &FormMain::ShowAboutWindow);

    // The rules flip an option's mark themselves, as the toolbar buttons need. The flip that
    // Qt makes before triggered() is undone first, so that both ways start from one mark.
    const auto connectOption = [this](QAction* action, void (FormMain::*command)()) {
        // With the mark on, a click makes Qt turn it off; the handler turns it on again, and the
        // command then finds it on, just as it does when called from the toolbar. setChecked()
        // does not emit triggered(), so this cannot call itself again.
        connect(action, &QAction::triggered, this, [this, action, command] {
            action->setChecked(!action->isChecked());
            (this->*command)();
        });
    };
    connectOption(mnuScore_, &FormMain::ScoreCommand);
    connectOption(mnuShownext_, &FormMain::ShowNextCommand);
    connectOption(mnuTrace_, &FormMain::TraceCommand);
    connectOption(mnuSound_, &FormMain::SoundCommand);

    // The order must follow kTools in form_main_layout.cpp, because the index alone pairs a button
    // with its command: 1 is Next and runs ShowNextCommand, 4 is Score and runs ScoreCommand.
    void (FormMain::*const toolCommands[6])() = {
        &FormMain::StartCommand, &FormMain::ShowNextCommand, &FormMain::TraceCommand,
        &FormMain::SoundCommand, &FormMain::ScoreCommand,    &FormMain::ExitCommand};
    for (int i = 0; i < 6; ++i) {
        connect(toolButtons_[i], &QAbstractButton::clicked, this, toolCommands[i]);
    }

    // Esc belongs to the window before any control sees it, wherever the focus is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("EscapeKey"));
    // The key works while this window is the active one; another top-level window that is active
    // keeps its own Esc.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &FormMain::ExitCommand);

    for (int i = 0; i < kSquares; ++i) {
        // The index is captured by value, so each square keeps its own number after the loop has
        // ended.
        connect(squares_[i], &PictureBox::clicked, this, [this, i] { SquareClicked(i); });
    }
    connect(board_, &BoardGrid::pressed, this, &FormMain::SquareClicked);
    // The board is given a question to ask, not a copy of the selection, so the answer is worked
    // out at each call; -1 means no ball is selected.
    board_->setSelectedSquareQuery([this] { return SelectedBall(); });
    connect(sidePanel_, &PictureBox::clicked, this, &FormMain::RulesCommand);
    // Help is a child laid over the side panel, so both are connected and a click runs the same
    // command whether Help is showing or not.
    connect(help_, &PictureBox::clicked, this, &FormMain::RulesCommand);
    // game_ is read at each tick, not now, so it may be made after this connection but must exist
    // before the timer is started.
    connect(jump_, &QTimer::timeout, this, [this] { game_->JumpTick(); });
}

}  // namespace orbillo
