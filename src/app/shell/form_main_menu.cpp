// The menus of the main window, and what runs each command: menu items, toolbar buttons,
// function keys, Esc, the board's squares and keys, the side panel and the Jump timer. All of
// them are made from the command table.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "app/presentation/board_grid.h"
#include "app/shell/form_main.h"
#include "app/shell/graphical_button.h"
#include "app/shell/qt_text.h"
#include "core/shell/command_table.h"

namespace orbillo {
namespace {

const MenuDesign& DesignOf(MenuPlace place) {
    for (const MenuDesign& menu : kMenus) {
        if (menu.place == place) return menu;
    }
    return kMenus[0];
}

}  // namespace

void FormMain::BuildActions() {
    for (const CommandRow& row : kCommands) {
        auto* action = new QAction(ToQString(row.caption), this);
        action->setObjectName(ToQString(row.name));
        if (!row.shortcut.empty()) action->setShortcut(QKeySequence(ToQString(row.shortcut)));
        if (row.option) {
            action->setCheckable(true);
            action->setChecked(row.markAtStart);
        }
        actions_[static_cast<std::size_t>(row.command)] = action;
    }
}

// The rows stand in menu order, so each menu is made where its first item comes; an item of
// the bar itself (Resize) has no submenu, and a click on it in the bar runs it.
void FormMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* menu = nullptr;
    // The bar itself when no menu is open.
    MenuPlace open = MenuPlace::Bar;
    for (const CommandRow& row : kCommands) {
        if (row.menu == MenuPlace::Bar) {
            bar->addAction(Action(row.command));
            open = MenuPlace::Bar;
            continue;
        }
        if (open != row.menu) {
            const MenuDesign& design = DesignOf(row.menu);
            menu = bar->addMenu(ToQString(design.caption));
            menu->setObjectName(ToQString(design.name));
            open = row.menu;
        }
        if (!row.separatorAbove.empty()) {
            menu->addSeparator()->setObjectName(ToQString(row.separatorAbove));
        }
        menu->addAction(Action(row.command));
    }
}

void FormMain::ConnectCommands() {
    for (const CommandRow& row : kCommands) {
        QAction* action = Action(row.command);
        const Command command = row.command;
        if (row.option) {
            // The rules flip an option's mark themselves, as the toolbar buttons need. The
            // flip that Qt makes before triggered() is undone first, so that both ways start
            // from one mark.
            connect(action, &QAction::triggered, this, [this, action, command] {
                action->setChecked(!action->isChecked());
                Run(command);
            });
        } else {
            connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        }
        if (row.tool) {
            connect(toolButtons_[static_cast<std::size_t>(row.tool->place)],
                    &QAbstractButton::clicked, this, [this, command] { Run(command); });
        }
    }

    // Esc belongs to the window before any control sees it, wherever the focus is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("EscapeKey"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { Run(Command::Exit); });

    for (int i = 0; i < kSquares; ++i) {
        connect(squares_[i], &PictureBox::clicked, this, [this, i] { SquareClicked(i); });
    }
    connect(board_, &BoardGrid::pressed, this, &FormMain::SquareClicked);
    board_->setSelectedSquareQuery([this] { return SelectedBall(); });
    connect(sidePanel_, &PictureBox::clicked, this, &FormMain::RulesCommand);
    connect(help_, &PictureBox::clicked, this, &FormMain::RulesCommand);
    connect(jump_, &QTimer::timeout, this, [this] { game_->JumpTick(); });
}

void FormMain::Run(Command command) {
    const CommandRow& row = RowOf(command);
    if (row.rule) {
        PlayRule(row.rule);
        return;
    }
    switch (command) {
        case Command::Winners:
            ShowWinnersWindow();
            break;
        case Command::Exit:
            ExitCommand();
            break;
        case Command::Resize:
            ResizeCommand();
            break;
        case Command::Rules:
            RulesCommand();
            break;
        case Command::About:
            ShowAboutWindow();
            break;
        default:
            break;
    }
}

// A rule's command, heard as a screen reader hears the game: a new game ends the selection,
// and what the rule told is handed over at once.
void FormMain::PlayRule(void (ModGame::*rule)()) {
    const int selected = SelectedBall();
    (game_.get()->*rule)();
    board_->announceSelection(selected);
    TellNews();
}

}  // namespace orbillo
