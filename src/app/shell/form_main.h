// The main window of the game: the board, toolbar, preview, side panel and menus, its start-up
// and shut-down, and the commands of its menus, buttons and keys.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <optional>

#include "app/presentation/picture_box.h"
#include "app/presentation/sprite_pixmaps.h"
#include "app/presentation/steady_clock.h"
#include "app/presentation/widget_board_view.h"
#include "app/shell/fonts_in_advance.h"
#include "app/shell/pictures_in_advance.h"
#include "app/sound/audio_hooks.h"
#include "app/sound/silent_sound.h"
#include "core/files/held_folder.h"
#include "core/game/mod_game.h"
#include "core/game/seeded_random.h"
#include "core/shell/command_table.h"
#include "core/winners/game_windows.h"

class QAction;
class QLabel;
class QTimer;

namespace orbillo {

class AboutWindow;
class BoardGrid;
class GraphicalButton;
class NewsBar;
class SingleInstance;
class WinnersWindow;

// Where a run keeps the files it writes.
enum class FilesPlace {
    // As the program was built: installed when its package build said so, else a build's.
    AsBuilt,
    // A build run from its folder: beside the program, where that folder can be written.
    BesideProgram,
    // An installed game, a system program: the player's data folder and a private folder,
    // never beside the program, whoever runs it.
    PlayersFolders,
};

// What the window works with. Every pointer left null gets the real thing: a generator seeded
// from the clock, the steady clock, no sound, no tune, the winners file. Tests hand in their
// own, and folders of their own, so that runs never share a file.
struct FormMainSetup {
    RandomSource* random = nullptr;
    Sound* sound = nullptr;
    Clock* clock = nullptr;
    AudioHooks* audio = nullptr;
    WinnersStorage* storage = nullptr;
    // The folder of the program file; empty means the folder of this executable.
    QString programFolder;
    FilesPlace filesPlace = FilesPlace::AsBuilt;
    // Where the winners file goes when it cannot go beside the program; empty means the
    // player's data folder, orbillo in $XDG_DATA_HOME.
    QString dataFolder;
    // The folder whose lock tells a second run; empty means the folder the list is saved in
    // (the program folder itself for a build).
    QString instanceLock;
};

class FormMain : public QMainWindow, private GameWindows {
    Q_OBJECT

public:
    explicit FormMain(const FormMainSetup& setup = {}, QWidget* parent = nullptr);
    ~FormMain() override;

    // Start-up: sizes, sound files, the generator, paths, the first deal; then the window
    // shows itself and loads the About window, which makes sure the program runs only once.
    // False when another run of it was found, or none could be ruled out: its notice or message
    // has been clicked away, and this run ends at once, without any step of the shut-down.
    bool Load();

    // The desktop session ends, or the system asks the run to end: the close cannot be refused,
    // and the list must be saved. A second run showing its notice ends as a click on the notice
    // ends it, touching nothing of the first.
    void endSession();

    // The process is about to go (the display is lost) and no event loop will run again: the
    // end happens now, even under a window that waits for a click or in the middle of a close,
    // so that a confirmed name is saved and the made files are removed. Before the
    // single-instance check, and in a second run, nothing is touched.
    void EndAtOnce();

    ModGame& game() { return *game_; }
    BoardView& view() { return *view_; }
    const SpritePixmaps& sprites() const { return sprites_; }
    float InitialWidth() const { return initialWidth_; }
    float InitialHeight() const { return initialHeight_; }
    float ResizeMarginTwips() const { return resizeMargin_; }

    // A command of the table, run alike by its menu item, its toolbar twin and its key.
    void Run(Command command);
    // The window's own commands.
    void ShowWinnersWindow();
    void ExitCommand();
    void ResizeCommand();
    void RulesCommand();
    void ShowAboutWindow();
    // A click on a square, by the mouse, the keys or a screen reader alike.
    void SquareClicked(int square);

    // Made when it is first needed: hidden until the list is first shown, it has no part in
    // the window's start.
    WinnersWindow& Winners();
    // Null until start-up has loaded it, and in a second run.
    AboutWindow* About() { return about_; }

signals:
    // The run is over: the window has closed for good and its files are gone.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // GameWindows: what the rules open.
    NameReply AskName() override;
    void ShowCongratulation() override;
    void ShowWinners() override;
    void HideMainWindow() override;
    void TellListNotSaved(const std::string& path, const std::string& reason) override;

    void BuildControls();
    void BuildToolbar(QWidget* client);
    void BuildBoard(QWidget* client);
    void BuildSidePanel(QWidget* client);
    void LayOutControls();
    void BuildActions();
    void BuildMenus();
    void ConnectCommands();
    QAction* Action(Command command) const { return actions_[static_cast<std::size_t>(command)]; }
    void PlayRule(void (ModGame::*rule)());
    void SetClientSize(int width, int height);
    AudioHooks& Audio() { return setup_.audio ? *setup_.audio : noAudio_; }
    QString ProgramFolder() const;
    // Whether this run keeps its files beside the program.
    bool FilesBesideProgram(const QString& programFolder) const;
    QString WinnersFolder(const QString& programFolder, bool besideProgram) const;
    QString SoundFolder(const QString& programFolder, bool besideProgram);
    // Temporaries of writes that a killed run left; only the holder of the lock may.
    void RemoveStaleTemporaries();
    void FinishRun();
    Clock& GameClock() { return setup_.clock ? *setup_.clock : steadyClock_; }
    // The folder whose lock tells a second run.
    QString LockFolder() const;
    const HeldFolder* HeldLockFolder() const { return lockFolder_ ? &*lockFolder_ : nullptr; }
    void PrepareForcedEnd();
    void PrepareListForForcedEnd();
    // The first loading of the About window: the single-instance check, whose notice ends a
    // second run (false), and the splash.
    bool LoadAboutWindow();
    // The folder could not be locked: the player is told, and the run ends touching nothing.
    void TellNotLocked(const QString& folder, const QString& reason);
    // The winners window at its place: centred over this window's outer frame the first time.
    void PlaceWinnersWindow();
    void TakeBackKeys();
    // Hands what the game told since the last time to a screen reader.
    void TellNews();
    // The square whose ball bounces, or -1.
    int SelectedBall() const;
    void WaitUntilDrawn();

    FormMainSetup setup_;
    SilentSound silentSound_;
    SteadyClock steadyClock_;
    AudioHooks noAudio_;
    FileWinnersStorage fileStorage_;
    std::optional<SeededRandom> seededRandom_;
    std::optional<QTemporaryDir> privateSoundFolder_;
    QString soundFolder_;
    QString winnersFolder_;
    // The lock's folder, held from start-up to the end: every file of the run in it is
    // reached through it, whatever takes its name meanwhile.
    std::optional<HeldFolder> lockFolder_;

    // First of the window's own: the fonts' database is made while the rest is.
    FontsInAdvance fontsInAdvance_;
    SpritePixmaps sprites_;
    PicturesInAdvance inAdvance_;
    BoardGrid* board_ = nullptr;
    std::array<PictureBox*, kSquares> squares_{};
    std::array<PictureBox*, 3> nextBalls_{};
    // By their places from the left.
    std::array<GraphicalButton*, kToolCount> toolButtons_{};
    PictureBox* sidePanel_ = nullptr;
    PictureBox* help_ = nullptr;
    QLabel* helpText_ = nullptr;
    QLabel* score_ = nullptr;
    NewsBar* news_ = nullptr;
    QTimer* jump_ = nullptr;
    WinnersWindow* winners_ = nullptr;
    AboutWindow* about_ = nullptr;
    std::unique_ptr<SingleInstance> instance_;

    // The menu item of each command, by command.
    std::array<QAction*, kCommandCount> actions_{};

    std::unique_ptr<WidgetBoardView> view_;
    std::unique_ptr<ModGame> game_;

    float initialWidth_ = 0;
    float initialHeight_ = 0;
    float resizeMargin_ = 0;
    // How far the run is on its way to its end: it plays; its close went ahead, and nothing may
    // ask again or end it twice; its list is saved, its made files are gone and the end has
    // been told.
    enum class Stage { Playing, Closed, Finished };
    Stage stage_ = Stage::Playing;
    // Who asked for the end besides the player: nobody; the session or the system, so that no
    // window may wait for the player; or the display's loss, so that no window may be touched
    // at all.
    enum class EndAsked { No, BySystem, DisplayLost };
    EndAsked asked_ = EndAsked::No;
    bool Closed() const { return stage_ != Stage::Playing; }
    bool Finished() const { return stage_ == Stage::Finished; }
    bool EndingSession() const { return asked_ != EndAsked::No; }
    bool DisplayLost() const { return asked_ == EndAsked::DisplayLost; }
    // A window that holds up the start or the end of the run until it is clicked away (the
    // already-open notice, the message of a list not saved); a request to end closes it.
    QPointer<QDialog> holdingUp_;
    // The list last made ready for the forced end.
    std::optional<WinnersList> preparedList_;
    // Whether Winn, as last read, is a file the forced end may replace (missing, or a list the
    // game reads); unknown until it is first read.
    std::optional<bool> winnReplaceable_;
};

}  // namespace orbillo
