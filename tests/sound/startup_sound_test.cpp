// The real main window with the sound module, offscreen, heard through a capturing device:
// start-up makes the five files in their formats, loads the sound once the window is up and plays
// the tune's recording at its level, an effect asked for before the device opens is heard once
// it does, the Music timer's two ticks close the tune and delete its file, the end of the run
// deletes the rest, a second run's refusal is heard, and without an audio device or the module
// the game runs on in silence.
#include <QSignalSpy>
#include <QtEndian>
#include <memory>

#include "app/shell/single_instance.h"
#include "app/sound/module_audio.h"
#include "app/sound/sound_resources.h"
#include "disk_capture.h"
#include "form_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of a wave file's format chunk that a player reads first.
struct WaveFormat {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

WaveFormat ReadWaveFormat(const QByteArray& file) {
    WaveFormat format;
    if (!file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return format;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const auto size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (file.mid(at, 4) == "fmt " && at + 24 <= file.size()) {
            const char* body = file.constData() + at + 8;
            format.tag = qFromLittleEndian<quint16>(body);
            format.channels = qFromLittleEndian<quint16>(body + 2);
            format.rate = static_cast<int>(qFromLittleEndian<quint32>(body + 4));
            format.bits = qFromLittleEndian<quint16>(body + 14);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return format;
}

// The three fields of a MIDI file's header: format, tracks, ticks per quarter note.
struct MidiHeader {
    int format = -1;
    int tracks = 0;
    int division = 0;
};

MidiHeader ReadMidiHeader(const QByteArray& file) {
    MidiHeader header;
    if (file.size() < 14 || !file.startsWith("MThd")) return header;
    header.format = qFromBigEndian<quint16>(file.constData() + 8);
    header.tracks = qFromBigEndian<quint16>(file.constData() + 10);
    header.division = qFromBigEndian<quint16>(file.constData() + 12);
    return header;
}

const QStringList kMadeFiles = {"Zuviz.mid", "C.wav", "D.wav", "J.wav", "N.wav"};

}  // namespace

class StartupSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup();

    void startUpMakesTheFilesInTheirFormats_data();
    void startUpMakesTheFilesInTheirFormats();
    void filesAlreadyThereAreReplacedExactly_data();
    void filesAlreadyThereAreReplacedExactly();
    void theTuneIsHeardOnceTheWindowIsUp();
    void anEffectAskedForBeforeTheDeviceOpens_data();
    void anEffectAskedForBeforeTheDeviceOpens();
    void theSecondTickClosesTheTuneAndDeletesItsFile();
    void theEndOfTheRunLeavesNoFileBehind_data();
    void theEndOfTheRunLeavesNoFileBehind();
    void withoutTheTuneTheGamePlaysOn_data();
    void withoutTheTuneTheGamePlaysOn();
    void aSecondRunsRefusalIsHeard();

private:
    void Load();
    QString Made(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    QStringList MadeFilesPresent() const;
    void WaitForTheTune();
    void Close();

    // Set before the device opens, so each test hears into a file of its own.
    std::unique_ptr<DiskCapture> capture_;
    // The Music timer stopped before its first tick, as by a close that went ahead, so the
    // effects are all there is to hear.
    bool withoutTune_ = false;
    std::unique_ptr<QTemporaryDir> folder_;
    ModuleAudioSetup audioSetup_{ORBILLO_AUDIO_MODULE, {}};
    sim::ScriptedRandom random_;
    sim::Log log_;
    sim::VirtualClock clock_{log_};
    std::unique_ptr<ModuleAudio> audio_;
    std::unique_ptr<FormMain> form_;
};

void StartupSoundTest::Load() {
    if (!capture_) capture_ = std::make_unique<DiskCapture>();
    if (!folder_) folder_ = std::make_unique<QTemporaryDir>();
    FailOnOverdraw(random_);
    // The usual deal: red, green, blue, brown, magenta on squares 0 to 4.
    random_.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    if (audioSetup_.output.kind == AudioOutput::Kind::kSystem)
        audioSetup_.output = capture_->Output();
    audio_ = std::make_unique<ModuleAudio>(audioSetup_);
    if (withoutTune_) audio_->StopMusicTimer();
    FormMainSetup setup;
    setup.random = &random_;
    setup.clock = &clock_;
    setup.sound = &audio_->Effects();
    setup.audio = audio_.get();
    setup.programFolder = folder_->path();
    setup.dataFolder = folder_->path();
    setup.instanceLock = folder_->path();
    form_ = std::make_unique<FormMain>(setup);
    form_->Load();
}

void StartupSoundTest::cleanup() {
    form_.reset();
    audio_.reset();
    folder_.reset();
    capture_.reset();
    audioSetup_ = {ORBILLO_AUDIO_MODULE, {}};
    withoutTune_ = false;
}

QStringList StartupSoundTest::MadeFilesPresent() const {
    QStringList present;
    for (const QString& name : kMadeFiles) {
        if (QFile::exists(Made(name))) present << name;
    }
    return present;
}

// The real first tick, due 1 ms after start-up, starts the tune once the device is open,
// and the second is due nine seconds on.
void StartupSoundTest::WaitForTheTune() {
    QTRY_COMPARE_WITH_TIMEOUT(audio_->Music().interval(), 9000, 20000);
    QVERIFY(audio_->LoadEnded());
}

// A close that goes ahead (the draw is not the one in five that refuses), to the run's end.
void StartupSoundTest::Close() {
    QSignalSpy ended(form_.get(), &FormMain::ended);
    random_.Append({0.0f});
    form_->close();
    QCOMPARE(ended.count(), 1);
}

void StartupSoundTest::startUpMakesTheFilesInTheirFormats_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("tag");  // 1 PCM, 2 Microsoft ADPCM
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::newRow("the click") << "J.wav"
                               << "JUMP"
                               << "Wave" << 1 << 22050 << 8;
    QTest::newRow("the refusal") << "N.wav"
                                 << "NONO"
                                 << "Wave" << 1 << 8000 << 8;
    QTest::newRow("a line cleared") << "D.wav"
                                    << "DISAPPEAR"
                                    << "Wave" << 1 << 8000 << 8;
    QTest::newRow("the fanfare") << "C.wav"
                                 << "CONGR"
                                 << "Wave" << 2 << 11025 << 4;
    QTest::newRow("the tune") << "Zuviz.mid"
                              << "Zuviz"
                              << "MIDI" << 0 << 0 << 0;
}

void StartupSoundTest::startUpMakesTheFilesInTheirFormats() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, tag);
    QFETCH(int, rate);
    QFETCH(int, bits);
    Load();
    const QByteArray made = ReadFile(Made(file));
    QVERIFY(!made.isEmpty());
    QCOMPARE(made, SoundResource(name, type));
    if (type == QStringLiteral("MIDI")) {
        const MidiHeader header = ReadMidiHeader(made);
        QCOMPARE(header.format, 1);
        QCOMPARE(header.tracks, 2);
        QCOMPARE(header.division, 1024);
        QCOMPARE(audio_->MusicFile(), Made(file));
    } else {
        const WaveFormat format = ReadWaveFormat(made);
        QCOMPARE(format.tag, tag);
        QCOMPARE(format.channels, 1);
        QCOMPARE(format.rate, rate);
        QCOMPARE(format.bits, bits);
    }
}

void StartupSoundTest::filesAlreadyThereAreReplacedExactly_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("longer files") << QByteArray(50000, '\x55');
    QTest::newRow("shorter files") << QByteArray("RIFF");
}

void StartupSoundTest::filesAlreadyThereAreReplacedExactly() {
    QFETCH(QByteArray, before);
    folder_ = std::make_unique<QTemporaryDir>();
    for (const QString& name : kMadeFiles) {
        QFile file(Made(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    Load();
    const QStringList resources = {"MIDI/ZUVIZ", "WAVE/CONGR", "WAVE/DISAPPEAR", "WAVE/JUMP",
                                   "WAVE/NONO"};
    for (int i = 0; i < kMadeFiles.size(); ++i) {
        const QStringList typeAndName = resources[i].split('/');
        QCOMPARE(ReadFile(Made(kMadeFiles[i])), SoundResource(typeAndName[1], typeAndName[0]));
    }
}

void StartupSoundTest::theTuneIsHeardOnceTheWindowIsUp() {
    // A program folder whose path holds blanks.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/orbillo with blanks-XXXXXX"));
    QVERIFY(folder_->isValid());
    Load();
    // The window is up before any of the sound is there.
    QVERIFY(form_->isVisible());
    QVERIFY(!audio_->LoadEnded());
    QVERIFY(audio_->MusicFile().contains(QLatin1Char(' ')));
    WaitForTheTune();
    QVERIFY(audio_->DeviceOpen());
    QVERIFY(audio_->Music().isActive());
    QVERIFY2(audio_->TunePlaying(), "no tune from its recording");
    QVERIFY(capture_->WaitForFrames(capture_->FramesWritten() + 4 * kRate));
    const Capture heard = capture_->Read();
    // Nothing else sounds here: the tune's first three seconds from its first sound, at the
    // level it was recorded at, which the mixer leaves as it is.
    const long long first = heard.FirstSound();
    QVERIFY(first >= 0);
    const double rms = heard.Rms(first, first + 3 * kRate);
    constexpr double kRecorded = 0.043414;
    qInfo("tune RMS over its first 3 s: %.6f of full scale (recorded: %.6f)", rms, kRecorded);
    QVERIFY2(std::abs(rms - kRecorded) <= kRecorded * 0.01, qPrintable(QString::number(rms)));
}

void StartupSoundTest::anEffectAskedForBeforeTheDeviceOpens_data() {
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<double>("seconds");  // how long the sound heard lasts; 0 for silence
    QTest::newRow("plays once it opens") << QStringList{"N.wav"} << 0.24;
    // The click is over in 11 ms; the refusal, asked for while it waits, would last 0.24 s.
    QTest::newRow("the next is dropped as while it plays")
        << QStringList{"J.wav", "N.wav"} << 0.011;
    QTest::newRow("a stop before it opens silences it") << QStringList{"N.wav", "stop"} << 0.0;
}

void StartupSoundTest::anEffectAskedForBeforeTheDeviceOpens() {
    QFETCH(QStringList, asked);
    QFETCH(double, seconds);
    withoutTune_ = true;
    Load();
    QVERIFY(!audio_->LoadEnded());
    for (const QString& what : asked) {
        if (what == QStringLiteral("stop")) {
            audio_->Effects().StopEffect();
        } else {
            audio_->Effects().PlayEffect(Made(what).toStdString());
        }
    }
    QCOMPARE(audio_->Effects().Playing(), seconds > 0);
    QTRY_VERIFY_WITH_TIMEOUT(audio_->LoadEnded(), 20000);
    QVERIFY(audio_->DeviceOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!audio_->Effects().Playing(), 20000);
    QVERIFY(capture_->WaitForFrames(capture_->FramesWritten() + kRate / 2));
    const Capture heard = capture_->Read();
    if (seconds == 0) {
        QCOMPARE(heard.FirstSound(), -1LL);
        return;
    }
    QVERIFY(heard.FirstSound() >= 0);
    const double lasted = static_cast<double>(heard.LastSound() - heard.FirstSound()) / kRate;
    QVERIFY2(std::abs(lasted - seconds) < 0.02, qPrintable(QString::number(lasted)));
}

void StartupSoundTest::theSecondTickClosesTheTuneAndDeletesItsFile() {
    Load();
    WaitForTheTune();
    QVERIFY(QFile::exists(audio_->MusicFile()));
    // Nine seconds on, without the wait.
    audio_->MusicTick();
    QVERIFY(!audio_->Music().isActive());
    QVERIFY(!audio_->TunePlaying());
    QCOMPARE(MadeFilesPresent(), (QStringList{"C.wav", "D.wav", "J.wav", "N.wav"}));

    // The game goes on, with its effects, and a new game does not bring the tune back. What
    // the tune left in the device's way out is written before the click is listened for.
    QVERIFY(capture_->WaitForFrames(capture_->FramesWritten() + kRate / 4));
    const long long beforeClick = capture_->FramesWritten();
    QTest::mouseClick(form_->findChild<QWidget*>(QStringLiteral("Square_0")), Qt::LeftButton);
    QVERIFY(form_->game().BallSelected);
    QTRY_VERIFY_WITH_TIMEOUT(capture_->Read().LastSound() > beforeClick, 20000);
    random_.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    form_->Run(Command::Start);
    QTest::qWait(50);
    QVERIFY(!audio_->Music().isActive());
    QVERIFY(!audio_->TunePlaying());
}

void StartupSoundTest::theEndOfTheRunLeavesNoFileBehind_data() {
    QTest::addColumn<int>("ticks");
    QTest::newRow("before the sound has loaded") << -1;
    QTest::newRow("before the tune starts") << 0;
    QTest::newRow("while the tune plays") << 1;
    QTest::newRow("after the tune") << 2;
}

void StartupSoundTest::theEndOfTheRunLeavesNoFileBehind() {
    QFETCH(int, ticks);
    Load();
    if (ticks >= 0) QTRY_VERIFY_WITH_TIMEOUT(audio_->LoadEnded(), 20000);
    if (ticks >= 1) WaitForTheTune();
    if (ticks >= 2) audio_->MusicTick();
    QTest::mouseClick(form_->findChild<QWidget*>(QStringLiteral("Square_0")), Qt::LeftButton);
    Close();
    QVERIFY(!audio_->Music().isActive());
    QVERIFY(!audio_->TunePlaying());
    QVERIFY(!audio_->Effects().Playing());
    QCOMPARE(MadeFilesPresent(), QStringList());
    // Nothing after the end plays the tune: not a tick, not the sound finishing its loading.
    QTRY_VERIFY_WITH_TIMEOUT(audio_->LoadEnded(), 20000);
    QTest::qWait(50);
    QVERIFY(!audio_->TunePlaying());
    QVERIFY(!audio_->Music().isActive());
}

void StartupSoundTest::withoutTheTuneTheGamePlaysOn_data() {
    QTest::addColumn<QString>("missing");
    QTest::newRow("no audio device") << "device";
    QTest::newRow("no sound module") << "module";
}

void StartupSoundTest::withoutTheTuneTheGamePlaysOn() {
    QFETCH(QString, missing);
    capture_ = std::make_unique<DiskCapture>();
    if (missing == QStringLiteral("device")) audioSetup_.output = {AudioOutput::Kind::kNone, {}};
    if (missing == QStringLiteral("module")) audioSetup_.module = "/nonexistent/orbillo-audio.so";
    Load();
    QVERIFY(form_->isVisible());
    QCOMPARE(MadeFilesPresent(), kMadeFiles);
    WaitForTheTune();
    QVERIFY(!audio_->DeviceOpen());
    QVERIFY(!audio_->TunePlaying());

    // Select a ball, and the rules go on.
    QTest::mouseClick(form_->findChild<QWidget*>(QStringLiteral("Square_0")), Qt::LeftButton);
    QVERIFY(form_->game().BallSelected);
    QVERIFY(form_->findChild<QTimer*>(QStringLiteral("Jump"))->isActive());
    form_->Run(Command::Sound);
    form_->Run(Command::Sound);

    // The second tick still deletes the tune's file.
    audio_->MusicTick();
    QVERIFY(!QFile::exists(audio_->MusicFile()));
    QVERIFY(!audio_->Music().isActive());
    Close();
    QCOMPARE(MadeFilesPresent(), QStringList());
    QCOMPARE(capture_->FramesWritten(), 0);
}

// The same program in the same folder, started again while the first runs: its notice shows,
// the refusal sound is heard through its own sound, and it ends.
void StartupSoundTest::aSecondRunsRefusalIsHeard() {
    folder_ = std::make_unique<QTemporaryDir>();
    const QString lock = folder_->path();
    SingleInstance firstRun(lock);
    QVERIFY(firstRun.TryAcquire() == SingleInstance::Outcome::kHeld);

    random_.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    capture_ = std::make_unique<DiskCapture>();
    audioSetup_.output = capture_->Output();
    audio_ = std::make_unique<ModuleAudio>(audioSetup_);
    // Only the refusal is to be heard, not the tune.
    audio_->StopMusicTimer();
    FormMainSetup setup;
    setup.random = &random_;
    setup.clock = &clock_;
    setup.sound = &audio_->Effects();
    setup.audio = audio_.get();
    setup.programFolder = folder_->path();
    setup.dataFolder = folder_->path();
    setup.instanceLock = lock;
    ModalAnswerer modals;
    bool heard = false;
    modals.Expect([&](QDialog& notice) {
        heard = QTest::qWaitFor([&] { return capture_->HeardSomething(); }, 20000);
        notice.accept();
    });
    form_ = std::make_unique<FormMain>(setup);
    QVERIFY(!form_->Load());
    QCOMPARE(modals.shown, QStringList({"frmAlreadyOpen"}));
    QVERIFY(heard);
}

QTEST_MAIN(StartupSoundTest)
#include "startup_sound_test.moc"
