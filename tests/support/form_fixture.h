// The real main window on scripted draws, recorded sounds and hooks, and a clock whose pauses
// take no time, with helpers to lay out a board and to click and key like the player.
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
#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>

#include "app/shell/form_main.h"
#include "modal_answerer.h"

namespace orbillo::test {

// Draws from a queue. An empty queue answers 0 and counts the overdraw, since an exception
// thrown inside an event handler would take the whole test run down.
class QueuedRandom final : public RandomSource {
public:
    void Append(std::initializer_list<float> values) { queue_.insert(queue_.end(), values); }
    float NextUniform() override {
        if (queue_.empty()) {
            ++overdrawn;
            return 0.0f;
        }
        const float u = queue_.front();
        queue_.pop_front();
        return u;
    }
    int Left() const { return static_cast<int>(queue_.size()); }

    int overdrawn = 0;

private:
    std::deque<float> queue_;
};

// Writes "play J", "play N", ... (the file's name without folder and extension) and "stop".
class RecordingSound final : public Sound {
public:
    void PlayEffect(const std::string& file) override {
        played << QStringLiteral("play ") + QFileInfo(QString::fromStdString(file)).baseName();
    }
    void StopEffect() override { played << QStringLiteral("stop"); }

    QStringList played;
};

// Time moves only when the game pauses or waits, and at once.
class InstantClock final : public Clock {
public:
    double ElapsedMs() override { return now; }
    void Pause(int ms) override { now += ms; }
    void WaitUntil(double deadlineMs) override { now = std::max(now, deadlineMs); }

    double now = 0;
};

class RecordingAudio final : public AudioHooks {
public:
    void StartTune(const std::string&) override { calls << QStringLiteral("StartTune"); }
    void WriteEffectFiles(const SoundFiles&) override { calls << QStringLiteral("WriteEffects"); }
    void StopMusicTimer() override { calls << QStringLiteral("StopMusic"); }
    void CloseTuneAndDeleteFiles() override { calls << QStringLiteral("CloseAndDelete"); }

    QStringList calls;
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
    // A window loaded on these draws. The usual deal: red, green, blue, brown, magenta on
    // squares 0 to 4, then yellow, light blue, red in the preview.
    void Load(std::initializer_list<float> draws = {OpeningColors({0, 1, 2, 3, 4}),
                                                    kFirstFiveSquares, NextColors(5, 6, 0),
                                                    kPreviewInOrder}) {
        random.Append(draws);
        FormMainSetup setup;
        setup.random = &random;
        setup.sound = &sound;
        setup.clock = &clock;
        setup.audio = &audio;
        setup.programFolder =
            programFolderPath.isEmpty() ? programFolder.path() : programFolderPath;
        setup.dataFolder = dataFolder.path();
        setup.instanceLock = dataFolder.filePath(QStringLiteral("instance.lock"));
        form = std::make_unique<FormMain>(setup);
        loaded = form->Load();
        form->activateWindow();
        // The window itself, not only one of its own windows, such as the About splash.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
    }

    ModGame& Game() { return form->Game(); }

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
    int Sprite(int i) { return Square(i)->PictureId(); }

    void Click(int i) { QTest::mouseClick(Square(i), Qt::LeftButton); }
    void Click(const QString& name) { QTest::mouseClick(Find<QWidget>(name), Qt::LeftButton); }
    void Key(Qt::Key key) { QTest::keyClick(form.get(), key); }

    // An otherwise empty board with these balls (square, colour), ready for the player, laid
    // out through the rules' own view so that every widget agrees with the game state.
    void Board(std::initializer_list<std::pair<int, int>> balls) {
        for (int q = 0; q < kSquares; ++q) form->View().ClearSquare(q);
        for (const auto& [q, c] : balls) {
            form->View().SetSquareSprite(q, BoardSprite(c, 0));
            Game().BoardColor[q] = static_cast<std::int16_t>(c);
        }
        Game().FreeSlots = kSquares - 1 - static_cast<int>(balls.size());
        Game().BuildDistanceMatrix();
        sound.played.clear();
    }

    QueuedRandom random;
    RecordingSound sound;
    InstantClock clock;
    RecordingAudio audio;
    QTemporaryDir programFolder;
    QTemporaryDir dataFolder;
    // Another program folder than the temporary one, for a test to set before Load.
    QString programFolderPath;
    // Answers the name dialog, the congratulation and the About window when they come.
    ModalAnswerer modals;
    // What Load said: false when another run held the program's lock.
    bool loaded = false;
    std::unique_ptr<FormMain> form;
};

}  // namespace orbillo::test
