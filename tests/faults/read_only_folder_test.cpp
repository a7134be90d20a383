// A program folder that cannot be written, or an installed game's, which the game never writes
// even where it could (root in /usr/games): the winners list goes to the data folder, the sound
// files to a private temporary folder, and the game plays and keeps its list; nothing is written
// beside the program. A list already beside the program is shown until the data folder has one
// of its own.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fault_play.h"
#include "quiet_offscreen.h"
#include "without_permission_override.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

// What a folder holds, to show that a run left it as it was.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

QString FolderOf(const std::string& file) {
    return QFileInfo(QString::fromStdString(file)).absolutePath();
}

}  // namespace

class ReadOnlyFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }
    void init() { f = std::make_unique<WinnersFixture>(); }
    void cleanup() {
        // Writable again, so that the fixture's folder can be removed with it.
        if (!lockedFolder.isEmpty()) {
            QFile::setPermissions(lockedFolder,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        lockedFolder.clear();
        f.reset();
    }

    void theListGoesToTheDataFolderAndTheGamePlays_data();
    void theListGoesToTheDataFolderAndTheGamePlays();
    void aListBesideTheProgramIsReadUntilTheDataFolderHasOne_data();
    void aListBesideTheProgramIsReadUntilTheDataFolderHasOne();
    void anInstalledGameWithoutAPrivateFolderWritesNoSound();

private:
    // The program folder of a row; empty when the row cannot be made on this machine.
    QString MakeProgramFolder(const QString& kind);

    std::unique_ptr<WinnersFixture> f;
    QString lockedFolder;
};

QString ReadOnlyFolderTest::MakeProgramFolder(const QString& kind) {
    // Writes there fail for every user, root too: the kernel's folder of this process.
    if (kind == QLatin1String("proc")) return QStringLiteral("/proc/self");
    // An installed game's folder, as root sees /usr/games.
    if (kind == QLatin1String("writable")) {
        const QString games = f->programFolder.filePath(QStringLiteral("games"));
        return QDir().mkpath(games) ? games : QString();
    }
    // Nothing can be made under a plain file, whoever asks.
    if (kind == QLatin1String("under a file")) {
        const QString plain = f->programFolder.filePath(QStringLiteral("plain"));
        QFile file(plain);
        if (!file.open(QIODevice::WriteOnly)) return {};
        return plain + QStringLiteral("/Orbillo");
    }
    // The usual case for a player: a folder without write permission, which root too must
    // respect while the test holds back root's override.
    lockedFolder = f->programFolder.filePath(QStringLiteral("locked"));
    QDir().mkpath(lockedFolder);
    QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner);
    return lockedFolder;
}

void ReadOnlyFolderTest::theListGoesToTheDataFolderAndTheGamePlays_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FilesPlace>("place");
    // The player's data folder is there already, or (a new player's) not yet made.
    QTest::addColumn<bool>("dataMade");
    QTest::newRow("a folder of the kernel")
        << QStringLiteral("proc") << FilesPlace::BesideProgram << true;
    QTest::newRow("a path under a plain file")
        << QStringLiteral("under a file") << FilesPlace::BesideProgram << true;
    QTest::newRow("a folder without write permission")
        << QStringLiteral("no permission") << FilesPlace::BesideProgram << true;
    QTest::newRow("an installed game's folder that can be written")
        << QStringLiteral("writable") << FilesPlace::PlayersFolders << true;
    QTest::newRow("an installed game, a new player's data folder not made yet")
        << QStringLiteral("writable") << FilesPlace::PlayersFolders << false;
}

void ReadOnlyFolderTest::theListGoesToTheDataFolderAndTheGamePlays() {
    QFETCH(QString, kind);
    QFETCH(FilesPlace, place);
    QFETCH(bool, dataMade);
    const QString program = MakeProgramFolder(kind);
    QVERIFY(!program.isEmpty());
    WithoutPermissionOverride asAPlayer;
    // The row stands only if writing there really fails, or for an installed game really works.
    QFile probe(program + QStringLiteral("/probe"));
    QCOMPARE(probe.open(QIODevice::WriteOnly), place == FilesPlace::PlayersFolders);
    if (probe.isOpen()) QVERIFY(probe.remove());
    const QStringList before = Entries(program);

    f->programFolderPath = program;
    f->filesPlace = place;
    if (!dataMade) f->dataFolderPath = f->dataFolder.filePath(QStringLiteral("share/orbillo"));
    f->Load();
    QVERIFY(f->loaded);
    const QString data = dataMade ? f->dataFolder.path() : f->dataFolderPath;
    QCOMPARE(FolderOf(f->Game().WinnersPath), QFileInfo(data).absoluteFilePath());

    // The effects have a folder of their own that can be written, neither the program's nor
    // the data folder, which is the player's to keep.
    const QString sounds = FolderOf(f->Game().Files.SoundFileJ);
    QVERIFY(QFileInfo(sounds).isDir());
    QVERIFY(QFileInfo(sounds).isWritable());
    QVERIFY(sounds != QFileInfo(program).absoluteFilePath());
    QVERIFY(sounds != QFileInfo(data).absoluteFilePath());
    for (const std::string& file :
         {f->Game().Files.SoundFileC, f->Game().Files.SoundFileD, f->Game().Files.SoundFileN}) {
        QCOMPARE(FolderOf(file), sounds);
    }

    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    if (QTest::currentTestFailed()) return;
    PlayAMove(*f);
    if (QTest::currentTestFailed()) return;
    f->CloseTheRun();
    if (QTest::currentTestFailed()) return;

    const std::optional<WinnersList> saved =
        LoadWinnersFile(QDir(data).filePath(QStringLiteral("Winn")).toStdString());
    QVERIFY(saved.has_value());
    QCOMPARE(QString::fromStdString(saved->WinnerNames[0]), QStringLiteral("Zoe"));
    QCOMPARE(saved->WinnerScores[0], 10);
    QCOMPARE(Entries(program), before);
    QVERIFY(f->modals.unanswered.isEmpty());
}

void ReadOnlyFolderTest::aListBesideTheProgramIsReadUntilTheDataFolderHasOne_data() {
    QTest::addColumn<FilesPlace>("place");  // a build whose folder is locked, or installed
    QTest::addColumn<QString>("inData");    // the name of the list in the data folder, or none
    QTest::addColumn<QString>("shown");     // the first row at start
    QTest::addColumn<QStringList>("saved");
    for (const FilesPlace place : {FilesPlace::BesideProgram, FilesPlace::PlayersFolders}) {
        const char* const game = place == FilesPlace::BesideProgram ? "locked" : "installed";
        QTest::addRow("%s, no list in the data folder yet", game)
            << place << QString() << "Ann|___300" << QStringList({"Ann", "Zoe"});
        QTest::addRow("%s, a list of its own in the data folder", game)
            << place << "Bea"
            << "Bea|___300" << QStringList({"Bea", "Zoe"});
    }
}

void ReadOnlyFolderTest::aListBesideTheProgramIsReadUntilTheDataFolderHasOne() {
    QFETCH(FilesPlace, place);
    QFETCH(QString, inData);
    QFETCH(QString, shown);
    QFETCH(QStringList, saved);
    const auto listOf = [](const char* name) {
        WinnersList list;
        list.WinnerNames[0] = name;
        list.WinnerScores[0] = 300;
        return list;
    };
    lockedFolder = f->programFolder.filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(lockedFolder));
    const QString besideProgram = QDir(lockedFolder).filePath(QStringLiteral("Winn"));
    QVERIFY(SaveWinnersFile(besideProgram.toStdString(), listOf("Ann"), 40));
    const QString inDataFolder = f->dataFolder.filePath(QStringLiteral("Winn"));
    if (!inData.isEmpty()) {
        QVERIFY(SaveWinnersFile(inDataFolder.toStdString(), listOf(qPrintable(inData)), 50));
    }
    // An installed game's folder stays writable: the game must leave it alone all the same.
    if (place == FilesPlace::BesideProgram) {
        QVERIFY(QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner));
    }
    WithoutPermissionOverride asAPlayer;
    const QStringList before = Entries(lockedFolder);
    QFile program(besideProgram);
    QVERIFY(program.open(QIODevice::ReadOnly));
    const QByteArray programList = program.readAll();

    f->programFolderPath = lockedFolder;
    f->filesPlace = place;
    f->Load();
    QVERIFY(f->loaded);
    QCOMPARE(f->Row(0), shown);
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    if (QTest::currentTestFailed()) return;
    f->CloseTheRun();
    if (QTest::currentTestFailed()) return;

    const std::optional<WinnersList> list = LoadWinnersFile(inDataFolder.toStdString());
    QVERIFY(list.has_value());
    QCOMPARE(QString::fromStdString(list->WinnerNames[0]), saved[0]);
    QCOMPARE(QString::fromStdString(list->WinnerNames[1]), saved[1]);
    QCOMPARE(Entries(lockedFolder), before);
    QVERIFY(program.seek(0));
    QCOMPARE(program.readAll(), programList);
    QVERIFY(f->modals.unanswered.isEmpty());
}

// Where no private folder can be made, an installed game plays without its sound files rather
// than write them beside itself or into the folder it was started from.
void ReadOnlyFolderTest::anInstalledGameWithoutAPrivateFolderWritesNoSound() {
    const QString program = MakeProgramFolder(QStringLiteral("writable"));
    QVERIFY(!program.isEmpty());
    const QString working = QDir::currentPath();
    const QStringList before = Entries(program);
    const QStringList workingBefore = Entries(working);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // No temporary folder can be made in the kernel's folder of this process.
    qputenv("TMPDIR", "/proc/self");
    f->programFolderPath = program;
    f->filesPlace = FilesPlace::PlayersFolders;
    f->Load();
    if (tmpdir.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", tmpdir);
    }
    QVERIFY(f->loaded);
    const SoundFiles& files = f->Game().Files;
    for (const std::string& file :
         {files.SoundFileC, files.SoundFileD, files.SoundFileJ, files.SoundFileN}) {
        QVERIFY2(file.empty(), file.c_str());
    }
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    if (QTest::currentTestFailed()) return;
    f->CloseTheRun();
    if (QTest::currentTestFailed()) return;

    QVERIFY(LoadWinnersFile(f->dataFolder.filePath(QStringLiteral("Winn")).toStdString()));
    QCOMPARE(Entries(program), before);
    QCOMPARE(Entries(working), workingBefore);
}

QTEST_MAIN(ReadOnlyFolderTest)
#include "read_only_folder_test.moc"
