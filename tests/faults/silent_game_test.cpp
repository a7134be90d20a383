// No audio device and a program folder that cannot be written, together: the real sound runs
// silent, its files go to a private folder that the end of the run removes, and the game is
// played and closed as ever.
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <memory>

#include "app/sound/module_audio.h"
#include "form_fixture.h"
#include "quiet_offscreen.h"

using namespace orbillo;
using namespace orbillo::test;

class SilentGameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }

    void aSilentGameIsPlayedAndEndsClean();
};

void SilentGameTest::aSilentGameIsPlayedAndEndsClean() {
    const QString program = QStringLiteral("/proc/self");
    QVERIFY(!QFile(program + QStringLiteral("/probe")).open(QIODevice::WriteOnly));
    QTemporaryDir data;
    sim::ScriptedRandom random;
    FailOnOverdraw(random);
    random.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    sim::Log log;
    sim::VirtualClock clock{log};
    ModuleAudio audio({ORBILLO_AUDIO_MODULE, {AudioOutput::Kind::kNone, {}}});
    FormMainSetup setup;
    setup.random = &random;
    setup.clock = &clock;
    setup.sound = &audio.Effects();
    setup.audio = &audio;
    setup.programFolder = program;
    setup.dataFolder = data.path();
    setup.instanceLock = data.path();
    auto owned = std::make_unique<FormMain>(setup);
    FormMain& form = *owned;
    QVERIFY(form.Load());
    QVERIFY(form.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(audio.LoadEnded(), 20000);
    QVERIFY(!audio.DeviceOpen());

    // The files the effects would play are made all the same, in a folder of their own.
    const SoundFiles& files = form.game().Files;
    const QString sounds = QFileInfo(QString::fromStdString(files.SoundFileJ)).absolutePath();
    QVERIFY(sounds != program);
    QVERIFY(sounds != QFileInfo(data.path()).absoluteFilePath());
    for (const std::string& file :
         {files.SoundFileC, files.SoundFileD, files.SoundFileJ, files.SoundFileN}) {
        QVERIFY2(QFileInfo(QString::fromStdString(file)).size() > 0, file.c_str());
    }

    // Select, move, and three balls arrive; no effect ever plays.
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("Square_0")), Qt::LeftButton);
    QVERIFY(form.game().BallSelected);
    QVERIFY(!audio.Effects().Playing());
    const int freeBefore = form.game().FreeSlots;
    random.Append({kFirstEmptySquares, NextColors(1, 1, 1), kPreviewInOrder});
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("Square_40")), Qt::LeftButton);
    QVERIFY(!form.game().BallSelected);
    QCOMPARE(form.game().BoardColor[40], 0);
    QCOMPARE(form.game().FreeSlots, freeBefore - 3);
    QVERIFY(!audio.Effects().Playing());

    // A close that goes ahead ends the run and takes the sound files along, and the window
    // their private folder.
    QSignalSpy ended(&form, &FormMain::ended);
    random.Append({0.0f});
    form.close();
    QCOMPARE(ended.count(), 1);
    for (const std::string& file :
         {files.SoundFileC, files.SoundFileD, files.SoundFileJ, files.SoundFileN}) {
        QVERIFY2(!QFileInfo::exists(QString::fromStdString(file)), file.c_str());
    }
    QVERIFY(!QFileInfo::exists(audio.MusicFile()));
    // Nothing of the list was confirmed, so no list was written.
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("Winn"))));
    owned.reset();
    QVERIFY(!QFileInfo::exists(sounds));
}

QTEST_MAIN(SilentGameTest)
#include "silent_game_test.moc"
