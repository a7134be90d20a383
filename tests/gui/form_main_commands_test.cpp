// The main window's layout and commands: places, captions and menus, every key, the option
// marks, Resize, the help panel, closing and the end of the desktop session.
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>

#include "app/shell/graphical_button.h"
#include "form_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

// Drives the real main window through a scripted fixture and checks what a player would see and
// hear. A test loads the form, sends keys, clicks or triggered actions, then reads the widgets,
// the game state and the recorded sound calls. Random numbers come from a queue in the fixture, so
// a step that draws needs its values appended beforehand. Settings such as the program folder must
// likewise be in place before Load. Qt Test calls init and cleanup around every data row, so no
// state passes from one row to the next.
class FormMainCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // The closing tests close the main window; by default Qt would then ask the application to
    // quit while later tests still need it.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { f = std::make_unique<FormFixture>(); }
    // Destroys the old window before the next init builds one; left to the assignment in init, the
    // new fixture would be built while the old one still lived.
    void cleanup() { f.reset(); }

    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void theWindowHasItsSizeAndNoOther();
    void toolbarButtonsHaveTheirCaptionsAndColours_data();
    void toolbarButtonsHaveTheirCaptionsAndColours();
    void menusHoldTheCommandsInOrder();
    void eachKeyRunsItsCommand_data();
    void eachKeyRunsItsCommand();
    void anOptionFlipsItsMarkOnceFromKeyAndButton_data();
    void anOptionFlipsItsMarkOnceFromKeyAndButton();
    void showNextEmptiesAndRefillsThePreview();
    void scoreHidesAndShowsTheLabel();
    void soundOnWhileABallBouncesRestartsTheJump();
    void resizeNarrowsThenRestoresExactly();
    void theHelpPanelToggles();
    void closingIsRefusedOneTimeInFive_data();
    void closingIsRefusedOneTimeInFive();
    void theEndOfTheSessionSavesWithoutAsking();
    void anUnwritableProgramFolderKeepsTheListInTheDataFolder();
    void theDataFolderFollowsTheBaseDirectoryRules_data();
    void theDataFolderFollowsTheBaseDirectoryRules();

private:
    // Null outside the span from init to cleanup; owns the window under test.
    std::unique_ptr<FormFixture> f;
};

void FormMainCommandsTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // Pixels of places given in twips, at 15 to the pixel, each edge rounded.
    QTest::newRow("board, below the toolbar") << "Board" << QRect(0, 40, 369, 369);
    QTest::newRow("first square, inside the board") << "Square_0" << QRect(0, 0, 41, 41);
    // Squares are numbered row by row, nine to a row, 41 pixels apart: square 40 is row 4, column
    // 4 counted from zero, so both offsets are 4 * 41 = 164.
    QTest::newRow("middle square") << "Square_40" << QRect(164, 164, 41, 41);
    QTest::newRow("last square") << "Square_80" << QRect(328, 328, 41, 41);
    QTest::newRow("first button") << "ToolStart" << QRect(0, 2, 48, 33);
    QTest::newRow("fourth button") << "ToolSound" << QRect(143, 2, 48, 33);
    // Rounding edges rather than widths shows here: five buttons of 48 would put this one at 240,
    // not 239. Its right edge, 239 + 48 = 287, is where the first preview begins.
    QTest::newRow("last button") << "ToolExit" << QRect(239, 2, 48, 33);
    QTest::newRow("first preview") << "NextBall_0" << QRect(287, 2, 27, 33);
    QTest::newRow("last preview") << "NextBall_2" << QRect(342, 2, 27, 33);
    // The 273 pixels are 4095 twips, the amount that the Resize test takes off the window's width.
    QTest::newRow("side panel") << "SidePanel" << QRect(368, 0, 273, 409);
    // A negative size means that only the position is compared; the label's size is left open.
    QTest::newRow("score, inside the panel's frame") << "Score" << QRect(2, 2, -1, -1);
    QTest::newRow("help, inside the panel's frame") << "Help" << QRect(2, 2, 267, 457);
    QTest::newRow("help text, inside the help") << "HelpText" << QRect(40, 0, 217, 409);
}

void FormMainCommandsTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    f->Load();
    QWidget* control = f->Find<QWidget>(name);
    QVERIFY(control);
    if (place.width() < 0) {
        QCOMPARE(control->pos(), place.topLeft());
    } else {
        // geometry() is relative to the parent widget, which is why the places of nested controls
        // start again near zero.
        QCOMPARE(control->geometry(), place);
    }
}

void FormMainCommandsTest::theWindowHasItsSizeAndNoOther() {
    f->Load();
    // 409 is the toolbar's 40 pixels plus the board's 369.
    QCOMPARE(f->form->centralWidget()->size(), QSize(634, 409));
    QCOMPARE(f->form->width(), 634);
    // The menu bar's height depends on the style and font in use, so it is read from the window
    // instead of being written as a number.
    QCOMPARE(f->form->height(), f->form->menuBar()->height() + 409);
    // Equal minimum and maximum sizes are what keep the player from dragging the window to another
    // size.
    QCOMPARE(f->form->minimumSize(), f->form->maximumSize());
    QVERIFY(!(f->form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The same width in twips: 634 * 15 = 9510.
    QCOMPARE(f->form->InitialWidth(), 9510.0f);
}

void FormMainCommandsTest::toolbarButtonsHaveTheirCaptionsAndColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QColor>("back");
    QTest::newRow("Start") << "ToolStart"
                           << "Start"
                           << "F2" << QColor(192, 255, 255);
    // This background is the desktop's tooltip colour, so the expected value is read from the
    // palette and can differ between themes.
    QTest::newRow("Next") << "ToolNext"
                          << "Next"
                          << "F3" << QApplication::palette().color(QPalette::ToolTipBase);
    QTest::newRow("Trace") << "ToolTrace"
                           << "Trace"
                           << "F4" << QColor(128, 128, 255);
    QTest::newRow("Sound") << "ToolSound"
                           << "Sound"
                           << "F5" << QColor(192, 192, 0);
    QTest::newRow("Score") << "ToolScore"
                           << "Score"
                           << "F6" << QColor(255, 128, 0);
    QTest::newRow("Exit") << "ToolExit"
                          << "Exit"
                          << "Esc" << QColor(0, 192, 192);
}

void FormMainCommandsTest::toolbarButtonsHaveTheirCaptionsAndColours() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QColor, back);
    f->Load();
    auto* button = f->Find<GraphicalButton>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(button->backColor(), back);
    QVERIFY(button->font().bold());
    // A button that took the focus when clicked would take the keyboard away from the control that
    // had it.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

namespace {

// Flattens a menu into strings that one comparison can check for order, caption and shortcut
// together: a separator becomes "-", and "&Start" with the shortcut F2 becomes "&Start F2".
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->shortcut().isEmpty()) captions.last() += " " + action->shortcut().toString();
    }
    return captions;
}

}  // namespace

void FormMainCommandsTest::menusHoldTheCommandsInOrder() {
    f->Load();
    const QList<QAction*> top = f->form->menuBar()->actions();
    // A mismatch returns from the test at this point, so the indexes 0 to 3 used below are within
    // range.
    QCOMPARE(Captions(top), QStringList({"&Game", "St&yle", "Resize", "?"}));
    // Resize is a command on the bar itself and opens no menu.
    QVERIFY(!top[2]->menu());
    QCOMPARE(top[2]->objectName(), QStringLiteral("RS"));
    // Exit is listed without a shortcut: its action does not announce Esc, which the closing test
    // tries as a key press.
    QCOMPARE(Captions(top[0]->menu()->actions()),
             QStringList({"&Start F2", "&Winners F8", "-", "&Exit"}));
    QCOMPARE(Captions(top[1]->menu()->actions()),
             QStringList({"S&core F6", "Show &next F3", "&Trace F4", "So&und F5"}));
    QCOMPARE(Captions(top[3]->menu()->actions()), QStringList({"How to play F1", "-", "About"}));
    for (const QAction* option : top[1]->menu()->actions()) QVERIFY(option->isCheckable());
}

void FormMainCommandsTest::eachKeyRunsItsCommand_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("action");
    QTest::newRow("F1") << int(Qt::Key_F1) << "mnuRules";
    QTest::newRow("F2") << int(Qt::Key_F2) << "mnuStart";
    QTest::newRow("F3") << int(Qt::Key_F3) << "mnuShownext";
    QTest::newRow("F4") << int(Qt::Key_F4) << "mnuTrace";
    QTest::newRow("F5") << int(Qt::Key_F5) << "mnuSound";
    QTest::newRow("F6") << int(Qt::Key_F6) << "mnuScore";
    // An empty action name means that no action at all may fire for this key.
    QTest::newRow("F7 is not used") << int(Qt::Key_F7) << "";
    QTest::newRow("F8") << int(Qt::Key_F8) << "mnuList";
    QTest::newRow("a letter is not used") << int(Qt::Key_S) << "";
}

void FormMainCommandsTest::eachKeyRunsItsCommand() {
    QFETCH(int, key);
    QFETCH(QString, action);
    f->Load();
    // Enough draws for a new deal, should the key start one.
    f->random.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(0, 0, 0), kPreviewInOrder});
    // The search is recursive and takes in unnamed actions too, so a key that sets off a second,
    // unrelated command is caught.
    const QList<QAction*> actions = f->form->findChildren<QAction*>();
    // Kept parallel to actions, index for index. The spies are held by pointer because a QObject
    // can be neither copied nor moved into a vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction* a : actions)
        spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));

    f->Key(static_cast<Qt::Key>(key));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Without the isEmpty test, an action that has no object name would match the empty name
        // of the unused keys and be expected to fire.
        const bool expected = !action.isEmpty() && actions[i]->objectName() == action;
        QCOMPARE(spies[i]->count(), expected ? 1 : 0);
    }
    QVERIFY(f->form->isVisible());
}

void FormMainCommandsTest::anOptionFlipsItsMarkOnceFromKeyAndButton_data() {
    // A key of 0 means that the row works through the toolbar button instead.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("Show next by F3") << "mnuShownext" << int(Qt::Key_F3) << "";
    QTest::newRow("Show next by its button") << "mnuShownext" << 0 << "ToolNext";
    QTest::newRow("Trace by F4") << "mnuTrace" << int(Qt::Key_F4) << "";
    QTest::newRow("Trace by its button") << "mnuTrace" << 0 << "ToolTrace";
    QTest::newRow("Sound by F5") << "mnuSound" << int(Qt::Key_F5) << "";
    QTest::newRow("Sound by its button") << "mnuSound" << 0 << "ToolSound";
    QTest::newRow("Score by F6") << "mnuScore" << int(Qt::Key_F6) << "";
    QTest::newRow("Score by its button") << "mnuScore" << 0 << "ToolScore";
}

void FormMainCommandsTest::anOptionFlipsItsMarkOnceFromKeyAndButton() {
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(QString, button);
    f->Load();
    // Switching Show next back on draws a new preview. Draws left over do no harm, since this test
    // does not check Left().
    f->random.Append({kPreviewInOrder, kPreviewInOrder});
    const auto run = [&] {
        if (key != 0) {
            f->Key(static_cast<Qt::Key>(key));
        } else {
            f->Click(button);
        }
    };
    QAction* mark = f->Action(action);
    const bool before = mark->isChecked();
    run();
    // Qt flips a checkable action by itself when it is triggered; a handler that flipped it again
    // would bring the mark back to its old value and fail here.
    QCOMPARE(mark->isChecked(), !before);
    run();
    QCOMPARE(mark->isChecked(), before);
    // The flags the rules keep beside their marks follow them.
    QCOMPARE(f->Game().TraceOn, f->Action(QStringLiteral("mnuTrace"))->isChecked());
    QCOMPARE(f->Game().ShowNext, f->Action(QStringLiteral("mnuShownext"))->isChecked());
}

void FormMainCommandsTest::showNextEmptiesAndRefillsThePreview() {
    f->Load();
    f->Key(Qt::Key_F3);
    for (int n = 0; n < 3; ++n) QVERIFY(!f->NextBall(n)->hasPicture());
    QVERIFY(f->Game().PreviewSeen);

    // Must come before the click, because refilling the preview takes its draws at once.
    f->random.Append({kPreviewInOrder});
    f->Click(QStringLiteral("ToolNext"));
    QCOMPARE(f->NextBall(0)->pictureId(), 1555);
    QCOMPARE(f->NextBall(1)->pictureId(), 1666);
    QCOMPARE(f->NextBall(2)->pictureId(), 1000);
}

void FormMainCommandsTest::scoreHidesAndShowsTheLabel() {
    f->Load();
    f->Key(Qt::Key_F6);
    QVERIFY(f->ScoreLabel()->isHidden());
    QVERIFY(!f->Action(QStringLiteral("mnuScore"))->isChecked());
    f->Click(QStringLiteral("ToolScore"));
    QVERIFY(f->ScoreLabel()->isVisible());
    QVERIFY(f->Action(QStringLiteral("mnuScore"))->isChecked());
}

void FormMainCommandsTest::soundOnWhileABallBouncesRestartsTheJump() {
    f->Load();
    // Turns the sound off, so that the click below picks up a ball in silence.
    f->Key(Qt::Key_F5);
    f->log.clear();
    f->Click(0);
    // With the sound off, picking up a ball still stops what was playing but starts nothing.
    QCOMPARE(f->Played(), QStringList({QStringLiteral("stop")}));

    f->log.clear();
    f->Key(Qt::Key_F5);
    QCOMPARE(f->Played(), QStringList({QStringLiteral("stop"), QStringLiteral("play J")}));
}

void FormMainCommandsTest::resizeNarrowsThenRestoresExactly() {
    f->Load();
    // Taken from the live window, since its height includes the menu bar.
    const QSize full = f->form->size();
    QAction* resize = f->Action(QStringLiteral("RS"));

    // The full width less the side panel, plus a seventy-second of the screen's width.
    const double screenTwips = f->form->screen()->geometry().width() * 15.0;
    // On a screen 1920 pixels wide: 28800 twips / 72 = 400, then 9510 - 4095 + 400 = 5815 twips,
    // and 5815 / 15 rounds to 388 pixels.
    const int narrow = static_cast<int>(std::lround((9510 - 4095 + screenTwips / 72) / 15));
    resize->trigger();
    QCOMPARE(f->form->centralWidget()->size(), QSize(narrow, 409));
    QCOMPARE(f->form->size(), QSize(narrow, full.height()));

    // The second trigger must give back the exact first size, with no pixel lost to rounding.
    resize->trigger();
    QCOMPARE(f->form->centralWidget()->size(), QSize(634, 409));
    QCOMPARE(f->form->size(), full);
}

void FormMainCommandsTest::theHelpPanelToggles() {
    f->Load();
    QWidget* help = f->Find<QWidget>(QStringLiteral("Help"));
    f->Key(Qt::Key_F1);
    QVERIFY(help->isVisible());
    f->Click(QStringLiteral("SidePanel"));
    QVERIFY(help->isHidden());
    f->Click(QStringLiteral("SidePanel"));
    QVERIFY(help->isVisible());
    // The help lies over the panel and its text over the help, so a click on any of the three has
    // to work the toggle.
    f->Click(QStringLiteral("Help"));
    QVERIFY(help->isHidden());
    f->Key(Qt::Key_F1);
    QVERIFY(help->isVisible());
    f->Click(QStringLiteral("HelpText"));
    QVERIFY(help->isHidden());
}

void FormMainCommandsTest::closingIsRefusedOneTimeInFive_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<float>("draw");
    QTest::addColumn<bool>("closes");
    // The draws stand on both sides of the refusal: 0.6 and 0.7 refuse while 0.1 and 0.8 go ahead,
    // which fits a refused fifth running from 0.6 up to 0.8.
    QTest::newRow("Esc, refused") << "Esc" << 0.7f << false;
    QTest::newRow("Esc, goes ahead") << "Esc" << 0.1f << true;
    QTest::newRow("Exit button, refused") << "ToolExit" << 0.6f << false;
    QTest::newRow("Exit button, goes ahead") << "ToolExit" << 0.8f << true;
    QTest::newRow("Exit menu item, goes ahead") << "mnuExit" << 0.1f << true;
}

void FormMainCommandsTest::closingIsRefusedOneTimeInFive() {
    QFETCH(QString, way);
    QFETCH(float, draw);
    QFETCH(bool, closes);
    f->Load();
    // Picks up a ball, so that there is a running bounce and a selection for the close to end or
    // leave alone.
    f->Click(0);
    // Drops what Load and the click recorded; the comparisons below are of whole lists.
    f->log.clear();
    f->audio.calls.clear();
    QSignalSpy ended(f->form.get(), &FormMain::ended);

    f->random.Append({draw});
    if (way == QStringLiteral("Esc")) {
        f->Key(Qt::Key_Escape);
    } else if (way == QStringLiteral("ToolExit")) {
        f->Click(way);
    } else {
        f->Action(way)->trigger();
    }
    // The queued draw was used, so this way of closing did put the question.
    QCOMPARE(f->random.Left(), 0);
    QCOMPARE(f->form->isVisible(), !closes);
    QCOMPARE(ended.count(), closes ? 1 : 0);
    QCOMPARE(f->Jump()->isActive(), !closes);
    if (closes) {
        QCOMPARE(f->Played(), QStringList({QStringLiteral("stop")}));
        QCOMPARE(f->audio.calls,
                 QStringList({QStringLiteral("StopMusic"), QStringLiteral("CloseAndDelete")}));
    } else {
        // A refusal plays its own sound and changes nothing else: the music is not stopped and the
        // ball stays selected and bouncing.
        QCOMPARE(f->Played(), QStringList({QStringLiteral("play N")}));
        QVERIFY(f->audio.calls.isEmpty());
        QVERIFY(f->Game().BallSelected);
    }
}

void FormMainCommandsTest::theEndOfTheSessionSavesWithoutAsking() {
    f->Load();
    f->Game().Winners.WinnerNames[0] = "Ann";
    f->Game().Winners.WinnerScores[0] = 120;
    // Marks the list as changed, so that there is something to save.
    f->Game().WinnersChanged = true;
    QSignalSpy ended(f->form.get(), &FormMain::ended);

    // One draw only, for the file's offset: there is no draw for a refusal.
    f->random.Append({0.5f});
    f->form->endSession();
    QCOMPARE(f->random.Left(), 0);
    // Left() and Overdrawn() both at zero mean exactly one draw was taken.
    QCOMPARE(f->random.Overdrawn(), 0);
    QVERIFY(QFile::exists(f->programFolder.filePath(QStringLiteral("Winn"))));
    QVERIFY(f->form->isHidden());
    QCOMPARE(ended.count(), 1);
    // The audio record was not cleared in this test, so the first three calls are skipped.
    QCOMPARE(f->audio.calls.mid(3),
             QStringList({QStringLiteral("StopMusic"), QStringLiteral("CloseAndDelete")}));

    // A close that follows goes through at once and ends nothing twice.
    f->form->close();
    // The queue is empty by now, so a second question about closing would show as an overdraw.
    QCOMPARE(f->random.Overdrawn(), 0);
    QCOMPARE(ended.count(), 1);
}

void FormMainCommandsTest::anUnwritableProgramFolderKeepsTheListInTheDataFolder() {
    // The folder is never created, so nothing can be written there. The path has to be set before
    // Load.
    f->programFolderPath = f->programFolder.filePath(QStringLiteral("not-there"));
    f->Load();
    QCOMPARE(QString::fromStdString(f->Game().WinnersPath),
             f->dataFolder.filePath(QStringLiteral("Winn")));
    const QFileInfo effects(QString::fromStdString(f->Game().Files.SoundFileJ));
    // The sound effects, too, must lie in a folder that can be written to, away from the
    // program's.
    QVERIFY(effects.absolutePath() != f->programFolderPath);
    QVERIFY(QFileInfo(effects.absolutePath()).isWritable());
}

// Where no data folder is handed in: the user's, under an absolute XDG_DATA_HOME or the home
// folder; a relative XDG_DATA_HOME is ignored, never taken from the current folder.
void FormMainCommandsTest::theDataFolderFollowsTheBaseDirectoryRules_data() {
    QTest::addColumn<QString>("xdgDataHome");  // from the test's folder; "-" unset
    QTest::addColumn<QString>("expected");     // from the test's folder
    QTest::newRow("XDG_DATA_HOME") << "/data"
                                   << "data";
    QTest::newRow("XDG_DATA_HOME unset") << "-"
                                         << "home/.local/share";
    QTest::newRow("XDG_DATA_HOME relative") << "data"
                                            << "home/.local/share";
}

void FormMainCommandsTest::theDataFolderFollowsTheBaseDirectoryRules() {
#ifdef Q_OS_WIN
    QSKIP("the XDG base directory rules are Linux's; Windows keeps the data under AppData");
#endif
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    QTemporaryDir world;
    const QByteArray home = qgetenv("HOME");
    // A null result means the variable was unset, which differs from set but empty; the restore
    // below relies on that.
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const QString current = QDir::currentPath();
    QVERIFY(QDir(world.path()).mkpath(QStringLiteral("home")));
    // An empty current folder, where a relative path followed by mistake would leave a trace.
    QVERIFY(QDir(world.path()).mkpath(QStringLiteral("here")));
    qputenv("HOME", world.filePath(QStringLiteral("home")).toLocal8Bit());
    if (xdgDataHome == QLatin1String("-")) {
        qunsetenv("XDG_DATA_HOME");
    } else if (xdgDataHome.startsWith(QLatin1Char('/'))) {
        qputenv("XDG_DATA_HOME", (world.path() + xdgDataHome).toLocal8Bit());
    } else {
        qputenv("XDG_DATA_HOME", xdgDataHome.toLocal8Bit());
    }
    QDir::setCurrent(world.filePath(QStringLiteral("here")));
    // With the program folder out of use, the winners' path shows which data folder was chosen.
    f->programFolderPath = f->programFolder.filePath(QStringLiteral("not-there"));
    f->usersDataFolder = true;
    f->Load();
    // The old folder and variables are put back before any comparison, because a failed QCOMPARE
    // returns at once and would leave them changed for the tests that follow.
    QDir::setCurrent(current);
    qputenv("HOME", home);
    if (data.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", data);
    }

    // The folder is the game's own name, whatever the application is called.
    QCOMPARE(QString::fromStdString(f->Game().WinnersPath),
             QDir(world.filePath(expected)).filePath(QStringLiteral("orbillo/Winn")));
    // Still empty: the relative XDG_DATA_HOME was not resolved against the current folder.
    QCOMPARE(QDir(world.filePath(QStringLiteral("here")))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

QTEST_MAIN(FormMainCommandsTest)
#include "form_main_commands_test.moc"
