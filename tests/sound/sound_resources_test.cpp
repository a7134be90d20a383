// The sounds compiled into the program: found by name and type in any case, written out whole
// over whatever file was there, and deleted each by itself.
#include "app/sound/sound_resources.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "core/sound/sound_table.h"

using namespace orbillo;

namespace {

// The stored sound as it lies in the sounds folder, the yardstick the tests compare with. A file
// that cannot be opened gives an empty array, so a caller should also make sure that one side is
// not empty.
QByteArray Asset(const QString& name) {
    QFile file(QStringLiteral(ORBILLO_SOUNDS_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file and an empty one both read as an empty array; a test that must tell them apart
// asks for the file's existence as well.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper only: a failed open is recorded as a failure, but the calling
// test still runs on. The file is flushed and closed when the QFile goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table first, and the
// slot of the same name then runs once for each row. The tests share no members, and those that
// write files do so in a temporary folder of their own.
class SoundResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void aSoundIsFoundByNameAndTypeInAnyCase_data();
    void aSoundIsFoundByNameAndTypeInAnyCase();
    void eachFileOfTheTableHasItsSound();
    void theTuneIsPlayedFromTheStoredRecordingItself();
    void extractWritesTheSoundWholeOverAnyFile_data();
    void extractWritesTheSoundWholeOverAnyFile();
    void extractThatCannotWriteIsSilent();
    void extractReplacesALinkAndNeverWritesThroughIt_data();
    void extractReplacesALinkAndNeverWritesThroughIt();
    void extractRefusedByTheFileSizeLimitLeavesNoCutOffSound();
    void extractOfAnUnknownSoundLeavesTheFileAlone();
    void deleteRemovesEachFileItCan_data();
    void deleteRemovesEachFileItCan();
};

void SoundResourcesTest::aSoundIsFoundByNameAndTypeInAnyCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("asset");  // empty: no such sound
    QTest::newRow("the tune, as start-up asks") << "Zuviz"
                                                << "MIDI"
                                                << "ZUVIZ.mid";
    QTest::newRow("the click, as start-up asks") << "JUMP"
                                                 << "Wave"
                                                 << "JUMP.wav";
    QTest::newRow("the refusal") << "NONO"
                                 << "Wave"
                                 << "NONO.wav";
    QTest::newRow("a line cleared") << "DISAPPEAR"
                                    << "Wave"
                                    << "DISAPPEAR.wav";
    QTest::newRow("the fanfare") << "CONGR"
                                 << "Wave"
                                 << "CONGR.wav";
    QTest::newRow("all small") << "congr"
                               << "wave"
                               << "CONGR.wav";
    QTest::newRow("as stored") << "ZUVIZ"
                               << "MIDI"
                               << "ZUVIZ.mid";
    // Name and type must match together: JUMP is stored, but as a Wave, so asking for it as MIDI
    // finds nothing.
    QTest::newRow("a name of the other type") << "JUMP"
                                              << "MIDI"
                                              << "";
    QTest::newRow("no such name") << "BOING"
                                  << "Wave"
                                  << "";
    QTest::newRow("no such type") << "JUMP"
                                  << "ICON"
                                  << "";
    // The extension belongs to the asset's file name and is no part of the key.
    QTest::newRow("a file name, not a sound name") << "JUMP.wav"
                                                   << "Wave"
                                                   << "";
    QTest::newRow("no name") << ""
                             << "Wave"
                             << "";
    QTest::newRow("no type") << "JUMP"
                             << ""
                             << "";
}

// An empty asset column means the lookup must return no bytes; otherwise the bytes found must
// equal the asset's exactly.
void SoundResourcesTest::aSoundIsFoundByNameAndTypeInAnyCase() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, asset);
    const QByteArray found = SoundResource(name, type);
    if (asset.isEmpty()) {
        QVERIFY(found.isEmpty());
    } else {
        // Without this check an unreadable asset and a failed lookup would both be empty and
        // compare as equal.
        QVERIFY(!found.isEmpty());
        QCOMPARE(found, Asset(asset));
    }
}

// A row added to the table is a file written, loaded and deleted: its sound must be there, and
// its name and its effect its own.
void SoundResourcesTest::eachFileOfTheTableHasItsSound() {
    QStringList files;
    // Pointers to members of SoundFiles, so that a row can say which path it fills and the loop at
    // the end can read that path from any SoundFiles object.
    QList<std::string SoundFiles::*> effects;
    for (const SoundFileRow& row : kSoundFiles) {
        // The length is passed along with the pointer, so the conversion does not depend on a
        // closing zero byte.
        const QString name = QString::fromUtf8(row.resource.data(), qsizetype(row.resource.size()));
        const QString type = QString::fromUtf8(row.type.data(), qsizetype(row.type.size()));
        QVERIFY2(!SoundResource(name, type).isEmpty(), qPrintable(type + "/" + name));
        const QString file = QString::fromUtf8(row.file.data(), qsizetype(row.file.size()));
        // Two rows with one file name would write over each other in the same folder.
        QVERIFY2(!files.contains(file), qPrintable(file));
        files << file;
        // A null member pointer marks a row that belongs to no effect; its file is still counted
        // in the list above.
        if (row.effect) {
            QVERIFY(!effects.contains(row.effect));
            effects << row.effect;
        }
    }
    // Every effect the rules play has its row; the tune's is the one row without.
    QCOMPARE(effects.size(), 4);
    // Four effects and one row without an effect make five files.
    QCOMPARE(files.size(), effects.size() + 1);
    // Made from a folder given without a closing slash: each effect's path must have the folder
    // and the slash in front, so a member left empty fails too.
    const SoundFiles made = SoundFiles::InFolder("/the/folder");
    for (std::string SoundFiles::*effect : effects)
        QVERIFY((made.*effect).starts_with("/the/folder/"));
}

// The device reads the recording for as long as the tune plays: the program's own bytes, the
// same each time, never a copy that could go away.
void SoundResourcesTest::theTuneIsPlayedFromTheStoredRecordingItself() {
    const QByteArray recording = TuneRecording();
    QCOMPARE(recording, Asset("ZUVIZ.ogg"));
    // Ogg pages begin with these four letters. This also fails on an empty recording, which the
    // comparison above would let through if the asset could not be read.
    QVERIFY(recording.startsWith("OggS"));
    QCOMPARE(TuneRecording().constData(), recording.constData());
}

void SoundResourcesTest::extractWritesTheSoundWholeOverAnyFile_data() {
    QTest::addColumn<QByteArray>("before");  // null: no file before
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("asset");
    // A default-made QByteArray is null, while the next row's is empty but not null; the test goes
    // by that difference to decide whether to make a file first.
    QTest::newRow("no file before") << QByteArray() << "JUMP"
                                    << "Wave"
                                    << "JUMP.wav";
    QTest::newRow("an empty file") << QByteArray("") << "NONO"
                                   << "Wave"
                                   << "NONO.wav";
    QTest::newRow("a shorter file") << QByteArray(10, 'x') << "CONGR"
                                    << "Wave"
                                    << "CONGR.wav";
    // Writing over the start without truncating would leave the old 0xAA bytes behind the tune.
    QTest::newRow("a longer file is cut to length") << QByteArray(40000, '\xAA') << "Zuviz"
                                                    << "MIDI"
                                                    << "ZUVIZ.mid";
    QTest::newRow("the same sound again") << Asset("DISAPPEAR.wav") << "DISAPPEAR"
                                          << "Wave"
                                          << "DISAPPEAR.wav";
}

void SoundResourcesTest::extractWritesTheSoundWholeOverAnyFile() {
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, asset);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("made file"));
    if (!before.isNull()) WriteFile(path, before);
    ExtractResource(name, type, path);
    // Comparing the whole content catches both a missing end and a leftover tail of the earlier
    // file.
    QCOMPARE(ReadFile(path), Asset(asset));
}

// ExtractResource returns nothing, so a failure shows only in what is on the disk afterwards.
void SoundResourcesTest::extractThatCannotWriteIsSilent() {
    QTemporaryDir folder;
    const QString inMissingFolder = folder.filePath(QStringLiteral("gone/J.wav"));
    ExtractResource(QStringLiteral("JUMP"), QStringLiteral("Wave"), inMissingFolder);
    QVERIFY(!QFile::exists(inMissingFolder));
    // A folder where the file should be.
    const QString taken = folder.filePath(QStringLiteral("N.wav"));
    QVERIFY(QDir().mkdir(taken));
    ExtractResource(QStringLiteral("NONO"), QStringLiteral("Wave"), taken);
    // The folder must still be there: it may not be removed to make room for the sound.
    QVERIFY(QFileInfo(taken).isDir());
}

void SoundResourcesTest::extractReplacesALinkAndNeverWritesThroughIt_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a link to a file elsewhere") << true;
    // Here the link dangles; opening it for writing would create the file it points to.
    QTest::newRow("a link to a file not yet there") << false;
}

void SoundResourcesTest::extractReplacesALinkAndNeverWritesThroughIt() {
    QFETCH(bool, targetExists);
    QTemporaryDir folder;
    QDir dir(folder.path());
    QVERIFY(dir.mkdir(QStringLiteral("elsewhere")));
    const QString victim = dir.filePath(QStringLiteral("elsewhere/precious"));
    if (targetExists) WriteFile(victim, "the player's own file");
    for (const char* name : {"Zuviz.mid", "J.wav", "N.wav", "D.wav", "C.wav"}) {
        // The first argument is what the link points to, the second the link itself. All five
        // links share one target, so a single write through any of them shows up there.
        QVERIFY(QFile::link(victim, dir.filePath(QLatin1String(name))));
    }
    ExtractResource(QStringLiteral("Zuviz"), QStringLiteral("MIDI"),
                    dir.filePath(QStringLiteral("Zuviz.mid")));
    const QString wave = QStringLiteral("Wave");
    ExtractResource(QStringLiteral("JUMP"), wave, dir.filePath(QStringLiteral("J.wav")));
    ExtractResource(QStringLiteral("NONO"), wave, dir.filePath(QStringLiteral("N.wav")));
    ExtractResource(QStringLiteral("DISAPPEAR"), wave, dir.filePath(QStringLiteral("D.wav")));
    ExtractResource(QStringLiteral("CONGR"), wave, dir.filePath(QStringLiteral("C.wav")));

    // With a dangling link the target must still be absent, with a real one still present.
    QCOMPARE(QFileInfo::exists(victim), targetExists);
    if (targetExists) QCOMPARE(ReadFile(victim), QByteArray("the player's own file"));
    // The two lists run in parallel: assets[i] is the sound that was written to names[i].
    const QStringList assets = {"ZUVIZ.mid", "JUMP.wav", "NONO.wav", "DISAPPEAR.wav", "CONGR.wav"};
    const QStringList names = {"Zuviz.mid", "J.wav", "N.wav", "D.wav", "C.wav"};
    for (int i = 0; i < names.size(); ++i) {
        const QFileInfo made(dir.filePath(names[i]));
        // isFile follows links and would be true for a link to an existing file, so isSymLink has
        // to be asked as well.
        QVERIFY2(!made.isSymLink() && made.isFile(), qPrintable(names[i]));
        QCOMPARE(ReadFile(made.filePath()), Asset(assets[i]));
    }
}

void SoundResourcesTest::extractRefusedByTheFileSizeLimitLeavesNoCutOffSound() {
    QTemporaryDir folder;
    const QString refused = folder.filePath(QStringLiteral("C.wav"));
    const QString fits = folder.filePath(QStringLiteral("J.wav"));
    {
        // Room for the click (284 bytes), not for the fanfare (3280); the signal of a refused
        // write is ignored, as the game ignores it.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // The default action of SIGXFSZ ends the process, which would take the whole test run with
        // it.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again without privileges. At 2100 bytes the fanfare would break off
        // part-way, while the click fits whole.
        small.rlim_cur = 2100;
        setrlimit(RLIMIT_FSIZE, &small);
        ExtractResource(QStringLiteral("CONGR"), QStringLiteral("Wave"), refused);
        ExtractResource(QStringLiteral("JUMP"), QStringLiteral("Wave"), fits);
        // Limit and signal handler belong to the whole process, so both are put back before the
        // first check: a failing QVERIFY returns at once and would leave them in force for the
        // later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    QVERIFY(!QFileInfo::exists(refused));
    QCOMPARE(ReadFile(fits), Asset(QStringLiteral("JUMP.wav")));
    // Hidden entries are listed too, so a temporary file left by the refused write would be found.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("J.wav")});
}

void SoundResourcesTest::extractOfAnUnknownSoundLeavesTheFileAlone() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("J.wav"));
    WriteFile(path, "the player's own file");
    // The lookup has to fail before the file is touched; opening it for writing first would
    // already have emptied it.
    ExtractResource(QStringLiteral("BOING"), QStringLiteral("Wave"), path);
    QCOMPARE(ReadFile(path), QByteArray("the player's own file"));
}

void SoundResourcesTest::deleteRemovesEachFileItCan_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("undeletable");  // a folder in the file's place
    const QStringList all = {"Zuviz.mid", "C.wav", "D.wav", "J.wav", "N.wav"};
    QTest::newRow("all five") << all << "";
    QTest::newRow("the tune already gone") << QStringList{"C.wav", "D.wav", "J.wav", "N.wav"} << "";
    QTest::newRow("none left") << QStringList() << "";
    // The folder stands at the head of the list of paths, so stopping at the first failure would
    // leave the other four files behind.
    QTest::newRow("the first cannot go")
        << QStringList{"C.wav", "D.wav", "J.wav", "N.wav"} << "Zuviz.mid";
    QTest::newRow("one in the middle cannot go")
        << QStringList{"Zuviz.mid", "C.wav", "J.wav", "N.wav"} << "D.wav";
}

void SoundResourcesTest::deleteRemovesEachFileItCan() {
    QFETCH(QStringList, present);
    QFETCH(QString, undeletable);
    QTemporaryDir folder;
    QDir dir(folder.path());
    for (const QString& name : present) WriteFile(dir.filePath(name), "sound");
    // A folder cannot be removed as a file, which makes the deletion fail for any user, root
    // included.
    if (!undeletable.isEmpty()) QVERIFY(dir.mkdir(undeletable));
    // A file of the player's that is not ours stays.
    WriteFile(dir.filePath(QStringLiteral("Winn")), "list");

    QStringList paths;
    // All five paths are passed whatever the row has put there, so the list may name files that do
    // not exist.
    for (const char* name : {"Zuviz.mid", "C.wav", "D.wav", "J.wav", "N.wav"}) {
        paths << dir.filePath(name);
    }
    DeleteSoundFiles(paths);

    QStringList left = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    QStringList expected{QStringLiteral("Winn")};
    if (!undeletable.isEmpty()) expected << undeletable;
    // The listing comes sorted by name, but the folder was appended last: Winn, D.wav has to
    // become D.wav, Winn before the two can match.
    expected.sort();
    QCOMPARE(left, expected);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(SoundResourcesTest)
#include "sound_resources_test.moc"
