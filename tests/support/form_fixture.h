// The real main window on the headless driver's scripted draws, recorded sounds and clock
// whose pauses take no time, and on recorded audio hooks, with helpers to lay out a board and
// to click and key like the player.
#pragma once

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "app/shell/form_main.h"
#include "modal_answerer.h"
#include "sim/recorder.h"

namespace orbillo::test {

// The sound calls of a log, "play J", "play N", ... and "stop", in order.
inline QStringList Sounds(const sim::Log& log) {
    QStringList sounds;
    for (const std::string& entry : log) {
        if (entry.rfind("play ", 0) == 0 || entry == "stop") {
            sounds << QString::fromStdString(entry);
        }
    }
    return sounds;
}

// A draw that finds the queue empty fails the running test where it happens; the game goes
// on, since no exception may leave a Qt event handler.
inline void FailOnOverdraw(sim::ScriptedRandom& random) {
    random.OnOverdraw([] { QFAIL("a draw found the random queue empty"); });
}

class RecordingAudio final : public AudioHooks {
public:
    void StartTune(const std::string&) override { calls << QStringLiteral("StartTune"); }
    void WriteEffectFiles(const SoundFiles&) override { calls << QStringLiteral("WriteEffects"); }
    void WindowShown() override {
        calls << QStringLiteral("WindowShown");
        if (onWindowShown) onWindowShown();
    }
    void StopMusicTimer() override { calls << QStringLiteral("StopMusic"); }
    void CloseTuneAndDeleteFiles() override { calls << QStringLiteral("CloseAndDelete"); }

    QStringList calls;
    // Runs as the window first shows: after the files are made, before the single-instance
    // check.
    std::function<void()> onWindowShown;
};

// The draw that deals the opening colours c0..c4 onto the five dealt squares, lowest first.
inline float OpeningColors(std::array<int, 5> c) {
    const int a = c[0] + 7 * c[1] + 49 * c[2] + 343 * c[3] + 2401 * c[4];
    return (static_cast<float>(a) + 0.5f) / 16807.0f;
}
// The draw that deals the opening balls onto squares 0, 1, 2, 3 and 4.
inline constexpr float kFirstFiveSquares = 0.0f;
// The draw of the next three colours c0, c1, c2.
inline float NextColors(int c0, int c1, int c2) {
    return (static_cast<float>(c0 + 7 * c1 + 49 * c2) + 0.5f) / 343.0f;
}
// The preview order that shows the next colours in their own order.
inline constexpr float kPreviewInOrder = 0.0f;
// The arrival draw that takes the first three empty squares.
inline constexpr float kFirstEmptySquares = 0.0f;

class FormFixture {
public:
    FormFixture() { FailOnOverdraw(random); }

    // A window loaded on these draws. The usual deal: red, green, blue, brown, magenta on
    // squares 0 to 4, then yellow, light blue, red in the preview.
    void Load(std::initializer_list<float> draws = {OpeningColors({0, 1, 2, 3, 4}),
                                                    kFirstFiveSquares, NextColors(5, 6, 0),
                                                    kPreviewInOrder}) {
        random.Append(draws);
        FormMainSetup setup;
        setup.random = &random;
        setup.sound = &sound;
        setup.clock = ownClock ? ownClock : &clock;
        setup.audio = &audio;
        setup.programFolder =
            programFolderPath.isEmpty() ? programFolder.path() : programFolderPath;
        setup.dataFolder = usersDataFolder            ? QString()
                           : dataFolderPath.isEmpty() ? dataFolder.path()
                                                      : dataFolderPath;
        setup.filesPlace = filesPlace;
        setup.instanceLock = instanceLock;
        form = std::make_unique<FormMain>(setup);
        loaded = form->Load();
        form->activateWindow();
        // The window itself, not only one of its own windows, such as the About splash.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
    }

    ModGame& Game() { return form->game(); }

    template <typename T>
    T* Find(const QString& name) {
        T* child = form->findChild<T*>(name);
        if (!child) qWarning("no child named %s", qPrintable(name));
        return child;
    }
    PictureBox* Square(int i) { return Find<PictureBox>(QStringLiteral("Square_%1").arg(i)); }
    PictureBox* NextBall(int n) { return Find<PictureBox>(QStringLiteral("NextBall_%1").arg(n)); }
    QAction* Action(const QString& name) { return Find<QAction>(name); }
    QLabel* ScoreLabel() { return Find<QLabel>(QStringLiteral("Score")); }
    QTimer* Jump() { return Find<QTimer>(QStringLiteral("Jump")); }
    int Sprite(int i) { return Square(i)->pictureId(); }

    void Click(int i) { QTest::mouseClick(Square(i), Qt::LeftButton); }
    void Click(const QString& name) { QTest::mouseClick(Find<QWidget>(name), Qt::LeftButton); }
    void Key(Qt::Key key) { QTest::keyClick(form.get(), key); }

    // An otherwise empty board with these balls (square, colour), ready for the player, laid
    // out through the rules' own view so that every widget agrees with the game state.
    void Board(std::initializer_list<std::pair<int, int>> balls) {
        for (int q = 0; q < kSquares; ++q) form->view().ClearSquare(q);
        for (const auto& [q, c] : balls) {
            form->view().SetSquareSprite(q, BoardSprite(c, 0));
            Game().BoardColor[q] = static_cast<std::int16_t>(c);
        }
        Game().FreeSlots = kSquares - 1 - static_cast<int>(balls.size());
        Game().BuildDistanceMatrix();
        log.clear();
    }

    // The effects played and stopped since the log was last cleared.
    QStringList Played() const { return Sounds(log); }

    sim::ScriptedRandom random;
    // The sound and clock calls of the game, in order: "play J", "stop", "pause 100", ...
    sim::Log log;
    sim::RecordingSound sound{log};
    sim::VirtualClock clock{log};
    // A clock of the test's own instead, set before Load.
    Clock* ownClock = nullptr;
    RecordingAudio audio;
    QTemporaryDir programFolder;
    QTemporaryDir dataFolder;
    // Another program folder and data folder than the temporary ones, for a test to set
    // before Load.
    QString programFolderPath;
    QString dataFolderPath;
    // No data folder of the test's own: the one the game finds from the environment.
    bool usersDataFolder = false;
    // A build's files beside its program, whatever layout the tests' build was configured with.
    FilesPlace filesPlace = FilesPlace::BesideProgram;
    // The folder whose lock is the single-instance lock, of this fixture alone; empty: the
    // game's own, the program folder.
    QString instanceLock = dataFolder.path();
    // Answers the name dialog, the congratulation and the About window when they come.
    ModalAnswerer modals;
    // What Load said: false when another run held the program's lock.
    bool loaded = false;
    std::unique_ptr<FormMain> form;
};

}  // namespace orbillo::test
