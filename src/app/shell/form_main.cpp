// Start-up and shut-down of the main window, its commands, and the windows the rules open.
#include "app/shell/form_main.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include "app/presentation/board_grid.h"
#include "app/shell/about_window.h"
#include "app/shell/accessible_factory.h"
#include "app/shell/already_open_notice.h"
#include "app/shell/forced_end.h"
#include "app/shell/large_icon.h"
#include "app/shell/news_bar.h"
#include "app/shell/program_folder.h"
#include "app/shell/program_icon.h"
#include "app/shell/qt_text.h"
#include "app/shell/single_instance.h"
#include "app/shell/twips.h"
#include "app/winners/congratulation.h"
#include "app/winners/name_dialog.h"
#include "app/winners/winners_window.h"
#include "core/files/plain_files.h"
#include "core/files/user_data.h"
#include "core/presentation/spoken_text.h"
#include "core/shell/main_window_start.h"
#include "core/sound/sound_table.h"
#include "core/winners/winners_file.h"

// The pictures are compiled into a static library, whose resources the linker keeps only when
// something names them. Q_INIT_RESOURCE must be used outside any namespace.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace orbillo {
namespace {

std::uint32_t SeedFromClock() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

constexpr char kWinnersName[] = "Winn";
// The game's folders are named by the program, not by the application's name, which is the
// desktop entry's id.
constexpr char kFolderName[] = "orbillo";

// Set by the build: a package's build makes an installed game.
#ifdef ORBILLO_INSTALLED_LAYOUT
constexpr bool kInstalledLayout = true;
#else
constexpr bool kInstalledLayout = false;
#endif

// How long start-up waits at most for the window to be exposed, and how often it looks.
constexpr int kDrawnWaitMs = 250;
constexpr std::chrono::microseconds kDrawnPoll{500};

// Tried, not taken from the permission bits: root, a read-only mount and the kernel's folders
// all answer otherwise than the bits say.
bool CanWriteWinners(const QString& folder) {
    return CanWriteIn(folder.toStdString(), kWinnersName);
}

// Whether the file at path is one the forced end may replace: nothing there, or a list the game
// reads. Unknown when the read lacked descriptors or memory, which says nothing of the file.
std::optional<bool> ForcedEndMayReplace(const std::string& path) {
    if (!EntryExists(path)) return true;
    const FileRead file = ReadRegularFile(path, kLargestWinnersFile);
    if (LackedResources(file.error)) return std::nullopt;
    return !file.error && DecodeWinners(file.bytes).has_value();
}

}  // namespace

FormMain::FormMain(const FormMainSetup& setup, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      setup_(setup),
      sprites_((InitPictures(), qApp->devicePixelRatio())),
      inAdvance_(qApp->devicePixelRatio()) {
    setObjectName(QStringLiteral("FormMain"));
    InstallAccessibleFactory();
    setWindowTitle(ToQString(kMainWindowStart.caption));
    BuildActions();
    BuildMenus();
    BuildControls();
    ConnectCommands();
    // Set last, so that its pictures have had the longest time to come.
    setWindowIcon(ProgramIcon(inAdvance_.TakeIconPictures()));

    BoardWidgets widgets;
    widgets.squares = squares_;
    widgets.next = nextBalls_;
    widgets.score = score_;
    widgets.window = this;
    widgets.jump = jump_;
    for (const CommandRow& row : kCommands) {
        if (row.option)
            widgets.marks[static_cast<std::size_t>(Index(*row.option))] = Action(row.command);
    }
    view_ = std::make_unique<WidgetBoardView>(widgets, sprites_);

    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &FormMain::PrepareListForForcedEnd);

#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { endSession(); });
#endif
}

FormMain::~FormMain() { ForcedEnd::Withdraw(); }

bool FormMain::Load() {
    AudioHooks& audio = Audio();
    const QString programFolder = ProgramFolder();
    const bool besideProgram = FilesBesideProgram(programFolder);
    soundFolder_ = SoundFolder(programFolder, besideProgram);
    winnersFolder_ = WinnersFolder(programFolder, besideProgram);
    // From here on every file the run writes, keeps aside or removes in the folder it is to
    // lock is its own, whatever comes to stand under the folder's name.
    lockFolder_.emplace(LockFolder().toStdString());
    PrepareForcedEnd();
    audio.StartTune(soundFolder_.toStdString());

    RandomSource& random = setup_.random ? *setup_.random : seededRandom_.emplace(SeedFromClock());
    GameWindows& windows = *this;
    game_ = std::make_unique<ModGame>(*view_, setup_.sound ? *setup_.sound : silentSound_,
                                      setup_.clock ? *setup_.clock : steadyClock_, random, windows,
                                      setup_.storage ? *setup_.storage : fileStorage_);

    game_->WinnersPath = winnersFolder_.isEmpty()
                             ? std::string()
                             : QDir(winnersFolder_).filePath(kWinnersName).toStdString();
    // The list an installed game found beside itself is the player's until one is saved.
    if (!besideProgram && !programFolder.isEmpty() && !EntryExists(game_->WinnersPath)) {
        game_->WinnersReadPath = QDir(programFolder).filePath(kWinnersName).toStdString();
    }
    // Without a folder for them the effects are silent, as a refused write leaves them.
    if (!soundFolder_.isEmpty()) game_->Files = SoundFiles::InFolder(soundFolder_.toStdString());
    audio.WriteEffectFiles(game_->Files);
    // The first of start-up's work to wait for the fonts' database, so that all of the above
    // is done meanwhile.
    LayOutControls();
    sprites_.TakeRead(inAdvance_.TakeDealtBalls());
    game_->InitGame();
    // The first deal is read from the board: told as news, it would cut off the reading of
    // the window that a screen reader starts as the window shows.
    game_->News.Listen(true);

    show();
    // The keys are the window's from the first moment, even where no window manager hands
    // the new window the keyboard.
    activateWindow();
    WaitUntilDrawn();
    // A task switcher's sizes of the icon once the window is drawn, and before the sound's
    // libraries come: their pictures, 1.3 MB, held later, would lift the run's high-water mark
    // by as much.
    if (!DisplayLost()) HandOverLargeIcon(*this, inAdvance_.TakeLargeIcon());
    audio.WindowShown();
    // The display went meanwhile, and the run has ended: there is nothing left to show.
    if (DisplayLost()) return false;
    if (!LoadAboutWindow()) return false;
    // Asked to end before the single-instance check: only now is the run known to be this
    // folder's, with files of its own to save and remove.
    if (EndingSession() && !Closed()) endSession();
    // Asked to end while the splash was up: the end has run, and nothing more is to start.
    if (Closed()) return true;
    // The splash has been seen; the About window waits hidden for its command.
    about_->hideSplash();
    TakeBackKeys();
    repaint();
    return true;
}

// A window shown on the desktop the game was made for is drawn as it shows, before the splash is
// made. Here it is drawn once the window system exposes it, which is waited for, a moment at
// most. Input and the game's timers wait until the splash; a request to end that comes now
// waits for the single-instance check (endSession).
void FormMain::WaitUntilDrawn() {
    constexpr auto kWindowSystemOnly =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    const QDeadlineTimer deadline(kDrawnWaitMs);
    QWindow* window = windowHandle();
    while (window && !window->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(kWindowSystemOnly);
        std::this_thread::sleep_for(kDrawnPoll);
    }
}

QString FormMain::ProgramFolder() const {
    return setup_.programFolder.isEmpty() ? ProgramFolderPath() : setup_.programFolder;
}

// An installed game is known by how it was built, never by a write test: root may write in
// /usr/games, and a file left there would belong to no package and outlive it. A build keeps
// its files beside itself as long as its folder can be written.
bool FormMain::FilesBesideProgram(const QString& programFolder) const {
    FilesPlace place = setup_.filesPlace;
    if (place == FilesPlace::AsBuilt) {
        place = kInstalledLayout ? FilesPlace::PlayersFolders : FilesPlace::BesideProgram;
    }
    return place == FilesPlace::BesideProgram && !programFolder.isEmpty() &&
           CanWriteWinners(programFolder);
}

// The list of a game that keeps nothing beside its program lives in the user's data. Empty when
// the user has no home to keep it in: the list is then not saved, and the player is told so at
// the end.
QString FormMain::WinnersFolder(const QString& programFolder, bool besideProgram) const {
    if (besideProgram) return programFolder;
    QString data = setup_.dataFolder;
    if (data.isEmpty()) {
        const std::string home = DataHome();
        if (home.empty()) return {};
        data = QDir(QString::fromStdString(home)).filePath(QLatin1String(kFolderName));
    }
    QDir().mkpath(data);
    return data;
}

// The effects are played by file name, so they need a folder that can be written: the
// program's, or else a private one that goes away with the run; none when that cannot be made.
QString FormMain::SoundFolder(const QString& programFolder, bool besideProgram) {
    if (besideProgram) return programFolder;
    privateSoundFolder_.emplace(
        QDir(QDir::tempPath()).filePath(QLatin1String(kFolderName) + QLatin1String("-XXXXXX")));
    return privateSoundFolder_->isValid() ? privateSoundFolder_->path() : QString();
}

// One run at a time for the folder whose list the run saves: the program's own for a build, the
// player's data folder for an installed game, whose program folder is every user's and holds
// nothing of theirs.
QString FormMain::LockFolder() const {
    if (!setup_.instanceLock.isEmpty()) return setup_.instanceLock;
    return winnersFolder_.isEmpty() ? ProgramFolder() : winnersFolder_;
}

// Ready before the first file is written: a run cut short at any moment from here on removes
// what it made, once it knows the files are its own.
void FormMain::PrepareForcedEnd() {
    std::vector<std::string> files;
    if (!soundFolder_.isEmpty()) {
        for (const SoundFileRow& row : kSoundFiles) {
            files.push_back(QDir(soundFolder_).filePath(ToQString(row.file)).toStdString());
        }
    }
    ForcedEnd::MadeFiles(files,
                         privateSoundFolder_ && privateSoundFolder_->isValid()
                             ? privateSoundFolder_->path().toStdString()
                             : std::string(),
                         LockFolder().toStdString());
}

// The list as a close would save it now is made ready for the forced end whenever the event
// loop is about to wait, after each move, and before the winners window or the congratulation
// shows, the first window calls after a name is confirmed: a window system that never answers
// from then on cannot keep the name from the forced end.
void FormMain::PrepareListForForcedEnd() {
    if (!game_ || Finished() || !instance_ || !instance_->Held()) return;
    const std::string& path = game_->WinnersPath;
    if (path.empty()) return;
    // Asked once at start-up, while descriptors and memory are to be had: a later check that
    // finds none answers from it.
    if (!winnReplaceable_) winnReplaceable_ = ForcedEndMayReplace(path);
    if (!game_->WinnersChanged) return;
    const WinnersList& list = game_->Winners;
    if (preparedList_ && preparedList_->WinnerNames == list.WinnerNames &&
        preparedList_->WinnerScores == list.WinnerScores) {
        return;
    }
    preparedList_ = list;
    // What the ordinary save keeps aside first (a file that is not a list it can read, or
    // whatever stands where start-up could not read one) is never replaced by the forced end,
    // which cannot keep it. Whether the file is such a one is asked of the disk as well as of
    // start-up: the player or another program may have put something else there since. It is
    // asked only when the list has changed, a few times in a game, and costs one read of a file
    // of under 3 kB: 6 microseconds, measured.
    if (const std::optional<bool> now = ForcedEndMayReplace(path)) winnReplaceable_ = now;
    const bool unreadAtStart = game_->WinnersUnread && EntryExists(path);
    if (unreadAtStart || !winnReplaceable_.value_or(false)) {
        ForcedEnd::ListCannotBeSaved(path);
        // Never yet read for want of descriptors or memory: asked again the next time.
        if (!unreadAtStart && !winnReplaceable_) preparedList_.reset();
        return;
    }
    // The offset is not drawn from the game's generator, whose draws belong to the game.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::int32_t offset = WinnersOffset(static_cast<float>(ticks % 1000) / 1000.0F);
    ForcedEnd::ListToSave(path, EncodeWinners(list, offset));
}

bool FormMain::LoadAboutWindow() {
    instance_ = std::make_unique<SingleInstance>(LockFolder(), HeldLockFolder());
    const SingleInstance::Outcome outcome = instance_->TryAcquire();
    if (outcome == SingleInstance::Outcome::kHeld) ForcedEnd::Owned();
    if (outcome == SingleInstance::Outcome::kFailed) {
        TellNotLocked(instance_->Folder(), instance_->Failure());
        return false;
    }
    if (outcome == SingleInstance::Outcome::kHeldElsewhere) {
        // Already asked to end: a second run goes without its notice, touching nothing.
        if (EndingSession()) return false;
        // The refusal sound is the one this run wrote at start-up, as the other run's is.
        AlreadyOpenNotice notice(setup_.sound ? *setup_.sound : silentSound_,
                                 game_->Files.SoundFileN, this);
        holdingUp_ = &notice;
        notice.showModal();
        return false;
    }
    RemoveStaleTemporaries();
    about_ = new AboutWindow(GameClock(), this);
    about_->showSplash();
    return true;
}

// Playing on could let a second run in beside another, and the last of the two to end would
// lose the names entered in the first; a run that cannot rule that out does not start. It
// touches nothing, as a second run does, since the files beside the program may be another's.
void FormMain::TellNotLocked(const QString& folder, const QString& reason) {
    std::fprintf(stderr, "orbillo: cannot make sure the game runs only once from %s: %s\n",
                 qPrintable(folder), qPrintable(reason));
    if (EndingSession()) return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orbillo"),
                    QStringLiteral("Orbillo cannot make sure it runs only once from its folder, "
                                   "and does not start, so that no winner's name is lost.\n\n"
                                   "Folder: %1\nReason: %2")
                        .arg(QDir::toNativeSeparators(folder), reason),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("NotLocked"));
    holdingUp_ = &box;
    box.exec();
}

void FormMain::RemoveStaleTemporaries() {
    if (!winnersFolder_.isEmpty()) {
        orbillo::RemoveStaleTemporaries(winnersFolder_.toStdString(), {kWinnersName});
    }
    if (!privateSoundFolder_) {
        std::vector<std::string_view> names;
        for (const SoundFileRow& row : kSoundFiles) names.push_back(row.file);
        orbillo::RemoveStaleTemporaries(soundFolder_.toStdString(), names);
    }
}

void FormMain::closeEvent(QCloseEvent* event) {
    if (Closed() || !game_) {
        event->accept();
        return;
    }
    if (!game_->QueryUnload()) {
        event->ignore();
        return;
    }
    stage_ = Stage::Closed;
    Audio().StopMusicTimer();
    game_->Unload();
    FinishRun();
    event->accept();
}

void FormMain::endSession() {
    if (asked_ == EndAsked::No) asked_ = EndAsked::BySystem;
    // The close under way, or the second run's end, goes on once its window is gone. A window
    // the game itself opened (the congratulation of a full board or of a new game) holds up no
    // close: the end comes once its event loop has let go.
    if (holdingUp_) {
        holdingUp_->reject();
        if (!Closed() && instance_ && instance_->Held()) {
            QMetaObject::invokeMethod(this, &FormMain::endSession, Qt::QueuedConnection);
        }
        return;
    }
    // Before the single-instance check the files beside the program may be another run's:
    // the request waits for the check, which start-up makes next.
    if (!instance_) return;
    if (Closed() || !game_) return;
    stage_ = Stage::Closed;
    // Straight to the close: a refusal here would lose the list, and no congratulation is
    // shown, since a modal window would hold up the end of the session.
    game_->CloseMainWindow();
    Audio().StopMusicTimer();
    FinishRun();
}

void FormMain::EndAtOnce() {
    // The display is gone: a window call could only make its plugin end the process midway.
    asked_ = EndAsked::DisplayLost;
    if (!instance_ && !soundFolder_.isEmpty()) {
        // Gone before the run asked whether the folder is its own, with its files already
        // made: asked now, since only the folder's one run may remove what stands there.
        instance_ = std::make_unique<SingleInstance>(LockFolder(), HeldLockFolder());
        instance_->TryAcquire();
    }
    if (!instance_ || !instance_->Held()) return;
    if (!Closed() && game_) {
        stage_ = Stage::Closed;
        game_->CloseMainWindow();
        Audio().StopMusicTimer();
    }
    if (!Finished()) FinishRun();
    // No destructor will run to take the private sound folder away.
    privateSoundFolder_.reset();
}

void FormMain::FinishRun() {
    stage_ = Stage::Finished;
    Audio().CloseTuneAndDeleteFiles();
    // Saved and removed: a forced end from here on has nothing left to do.
    ForcedEnd::Withdraw();
    emit ended();
}

void FormMain::TellNews() {
    if (game_) news_->Announce(QString::fromStdString(game_->News.Take()));
}

void FormMain::SquareClicked(int square) {
    const int selected = SelectedBall();
    const bool bySpace = board_->pressedBySpace();
    game_->SquareClick(square);
    PrepareListForForcedEnd();
    board_->announceSelection(selected);
    const int now = SelectedBall();
    // Orca says "selected" itself when the focus is selected after Space; after Enter, a
    // click or a screen reader's press it would say nothing.
    if (now >= 0 && now != selected && !bySpace) {
        news_->Announce(QString::fromStdString(BallSelectedSpoken(now, game_->BoardColor[now])));
    }
    TellNews();
}

int FormMain::SelectedBall() const {
    if (!game_ || !game_->BallSelected) return -1;
    return game_->SelectedSquare;
}

WinnersWindow& FormMain::Winners() {
    if (!winners_) {
        winners_ = new WinnersWindow(this);
        std::array<QLabel*, kWinnerRows> liders{};
        std::array<QLabel*, kWinnerRows> num{};
        for (int i = 0; i < kWinnerRows; ++i) {
            liders[i] = winners_->Liders(i);
            num[i] = winners_->Num(i);
        }
        view_->ShowWinnerRowsIn(liders, num);
    }
    return *winners_;
}

void FormMain::ShowWinnersWindow() {
    PlaceWinnersWindow();
    Winners().showWithKeys();
}

void FormMain::PlaceWinnersWindow() {
    const QRect frame = frameGeometry();
    Winners().PlaceWinnersWindow(static_cast<float>(frame.x()) * kTwipsPerPixel,
                                 static_cast<float>(frame.y()) * kTwipsPerPixel,
                                 static_cast<float>(frame.width()) * kTwipsPerPixel,
                                 static_cast<float>(frame.height()) * kTwipsPerPixel);
}

void FormMain::ExitCommand() { close(); }

void FormMain::ResizeCommand() {
    const float width =
        ResizeWidth(static_cast<float>(centralWidget()->width()) * kTwipsPerPixel, initialWidth_,
                    static_cast<float>(sidePanel_->width()) * kTwipsPerPixel, resizeMargin_);
    SetClientSize(TwipsToPixels(width), TwipsToPixels(initialHeight_));
}

void FormMain::RulesCommand() {
    // The rules' picture is large and hidden at start; it is decoded when the panel first shows.
    if (help_->isHidden() && !help_->hasPicture()) {
        help_->setPicture(LoadPicture(QStringLiteral("help"), devicePixelRatioF()));
    }
    help_->setVisible(help_->isHidden());
    news_->Announce(QString::fromStdString(
        HelpPanelSpoken(!help_->isHidden(), helpText_->text().toStdString())));
}

void FormMain::ShowAboutWindow() {
    if (!about_) return;
    about_->exec();
    TakeBackKeys();
}

// A fresh dialog each time, so the name box is always empty; what OK and Cancel do to the
// list is the rules' business.
NameReply FormMain::AskName() {
    // What led to the dialog is told before the dialog itself is read.
    TellNews();
    const NameReply reply = NameDialog(this).ask();
    TakeBackKeys();
    return reply;
}

void FormMain::ShowCongratulation() {
    PrepareListForForcedEnd();
    // Nobody may be there to click it away.
    if (EndingSession()) return;
    TellNews();
    Congratulation congratulation(this);
    holdingUp_ = &congratulation;
    congratulation.showModal();
    TakeBackKeys();
}

// When a window of ours closes, the keys come back to this one, the window it belongs to,
// even where no window manager is there to hand them back.
void FormMain::TakeBackKeys() {
    if (isVisible()) activateWindow();
}

void FormMain::ShowWinners() {
    PrepareListForForcedEnd();
    TellNews();
    PlaceWinnersWindow();
    Winners().showRows();
}

void FormMain::HideMainWindow() {
    if (!DisplayLost()) hide();
}

void FormMain::TellListNotSaved(const std::string& path, const std::string& reason) {
    // No path: the user has no home folder, and the list had nowhere to go.
    const QString file = path.empty() ? QStringLiteral("(no home folder to keep it in)")
                                      : QString::fromStdString(path);
    const QString why = QString::fromStdString(reason);
    if (EndingSession()) {
        // Nobody may be there to click a message away; whoever ended the run reads this.
        std::fprintf(stderr, "orbillo: the winners list could not be saved to %s: %s\n",
                     qPrintable(file), qPrintable(why));
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orbillo"),
                    QStringLiteral("The winners list could not be saved.\n\nFile: %1\nReason: %2")
                        .arg(QDir::toNativeSeparators(file), why),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ListNotSaved"));
    holdingUp_ = &box;
    box.exec();
}

}  // namespace orbillo
