// Every command of the main window in one table, in menu order: its menu item, key, toolbar
// button, check mark and name in the headless driver's scripts and traces. The menus, the
// toolbar, the marks of the board view and the traces are all made from it; a new command or
// option is a row here, its handler, and its test.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/game/mod_game.h"
#include "core/shell/options.h"

namespace orbillo {

enum class Command { Start, Winners, Exit, Score, ShowNext, Trace, Sound, Resize, Rules, About };
inline constexpr int kCommandCount = 10;

// Where a command's item stands: in one of the three menus, or in the menu bar itself.
enum class MenuPlace { Game, Style, Bar, Help };

struct MenuDesign {
    MenuPlace place;
    std::string_view name;
    std::string_view caption;
};

// The bar's menus, in their order; Resize stands between Style and "?".
inline constexpr std::array<MenuDesign, 3> kMenus = {{
    {MenuPlace::Game, "mnuGame", "&Game"},
    {MenuPlace::Style, "mnuStyle", "St&yle"},
    {MenuPlace::Help, "mnuHelp", "?"},
}};

struct ToolDesign {
    // Its place from the left, 0 to 5.
    int place = 0;
    std::string_view name;
    std::string_view caption;
    std::string_view toolTip;
    // Red in the lowest byte, or 0 for the desktop's tool tip background.
    std::int32_t backColor = 0;
};

struct CommandRow {
    Command command;
    // The menu item's name and caption ("&" marks its access key).
    std::string_view name;
    std::string_view caption;
    MenuPlace menu;
    // A separator stands above the item, named so.
    std::string_view separatorAbove;
    // "F2" or none.
    std::string_view shortcut;
    std::optional<ToolDesign> tool;
    // The check mark of an option, and whether the window's design shows it checked.
    std::optional<Option> option;
    bool markAtStart = false;
    // The word of the headless driver's scripts and of an option's mark in its traces; empty
    // for a command the driver does not play.
    std::string_view traceName;
    // The rule that the command runs, or none for a command of the window's own.
    void (ModGame::*rule)() = nullptr;
};

// Show next starts unchecked; the first deal checks it. Esc is Exit's key and tool tip, caught
// by the window before any control (the item itself has no shortcut).
inline constexpr std::array<CommandRow, kCommandCount> kCommands = {{
    {Command::Start,
     "mnuStart",
     "&Start",
     MenuPlace::Game,
     {},
     "F2",
     ToolDesign{0, "ToolStart", "Start", "F2", 0x00FFFFC0},
     std::nullopt,
     false,
     "start",
     &ModGame::StartCommand},
    {Command::Winners,
     "mnuList",
     "&Winners",
     MenuPlace::Game,
     {},
     "F8",
     std::nullopt,
     std::nullopt,
     false,
     {},
     nullptr},
    {Command::Exit,
     "mnuExit",
     "&Exit",
     MenuPlace::Game,
     "mnuSep1",
     {},
     ToolDesign{5, "ToolExit", "Exit", "Esc", 0x00C0C000},
     std::nullopt,
     false,
     {},
     nullptr},
    {Command::Score,
     "mnuScore",
     "S&core",
     MenuPlace::Style,
     {},
     "F6",
     ToolDesign{4, "ToolScore", "Score", "F6", 0x000080FF},
     Option::Score,
     true,
     "score",
     &ModGame::ScoreCommand},
    {Command::ShowNext,
     "mnuShownext",
     "Show &next",
     MenuPlace::Style,
     {},
     "F3",
     ToolDesign{1, "ToolNext", "Next", "F3", 0},
     Option::ShowNext,
     false,
     "shownext",
     &ModGame::ShowNextCommand},
    {Command::Trace,
     "mnuTrace",
     "&Trace",
     MenuPlace::Style,
     {},
     "F4",
     ToolDesign{2, "ToolTrace", "Trace", "F4", 0x00FF8080},
     Option::Trace,
     false,
     "trace",
     &ModGame::TraceCommand},
    {Command::Sound,
     "mnuSound",
     "So&und",
     MenuPlace::Style,
     {},
     "F5",
     ToolDesign{3, "ToolSound", "Sound", "F5", 0x0000C0C0},
     Option::Sound,
     true,
     "sound",
     &ModGame::SoundCommand},
    {Command::Resize,
     "RS",
     "Resize",
     MenuPlace::Bar,
     {},
     {},
     std::nullopt,
     std::nullopt,
     false,
     {},
     nullptr},
    {Command::Rules,
     "mnuRules",
     "How to play",
     MenuPlace::Help,
     {},
     "F1",
     std::nullopt,
     std::nullopt,
     false,
     {},
     nullptr},
    {Command::About,
     "mnuAbout",
     "About",
     MenuPlace::Help,
     "mnuSep2",
     {},
     std::nullopt,
     std::nullopt,
     false,
     {},
     nullptr},
}};

// How many commands have a toolbar button.
constexpr int ToolCount() {
    int count = 0;
    for (const CommandRow& row : kCommands) count += row.tool ? 1 : 0;
    return count;
}
inline constexpr int kToolCount = ToolCount();

constexpr const CommandRow& RowOf(Command command) {
    for (const CommandRow& row : kCommands) {
        if (row.command == command) return row;
    }
    return kCommands[0];
}

// The row whose check mark an option is.
constexpr const CommandRow& RowOf(Option option) {
    for (const CommandRow& row : kCommands) {
        if (row.option == option) return row;
    }
    return kCommands[0];
}

// The options' marks as the window is loaded, by option.
constexpr std::array<bool, kOptionCount> MarksAtStart() {
    std::array<bool, kOptionCount> marks{};
    for (const CommandRow& row : kCommands) {
        if (row.option) marks[static_cast<std::size_t>(Index(*row.option))] = row.markAtStart;
    }
    return marks;
}

}  // namespace orbillo
