// One run of the program at a time: the lock held for the run, refused to a second holder and
// to another process, taken over from a run that crashed, and keyed by the program folder; and a
// second run of the real window, which shows its notice and ends without touching anything of
// the first.
#include "app/shell/single_instance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <cstdio>

#include "quiet_offscreen.h"
#include "winners_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

constexpr char kHoldLock[] = "--hold-lock";

// The child process of these tests: holds the lock until its input closes.
int HoldLock(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    SingleInstance lock(QString::fromLocal8Bit(argv[2]));
    if (!lock.TryAcquire()) return 2;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// Two program folders side by side, "orbillo" and "copy", and "link", a link to the first.
bool MakeProgramFolders(const QDir& dir) {
    return dir.mkpath(QStringLiteral("orbillo")) && dir.mkpath(QStringLiteral("copy")) &&
           QFile::link(dir.filePath(QStringLiteral("orbillo")),
                       dir.filePath(QStringLiteral("link")));
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }

    void oneHolderAtATime();
    void theLockBelongsToTheProgramFolder();
    void everyRunInOneProgramFolderSeesTheOthers_data();
    void everyRunInOneProgramFolderSeesTheOthers();
    void aLockThatCannotBeMadeDoesNotStopTheGame();
    void anotherLiveProcessKeepsTheLock();
    void theLockOfACrashedRunIsTakenOver();
    void aSecondRunShowsTheNoticeAndEndsTouchingNothing_data();
    void aSecondRunShowsTheNoticeAndEndsTouchingNothing();

private:
    // A child holding the lock at path, or nothing when it could not take it.
    std::unique_ptr<QProcess> StartHolder(const QString& path) {
        auto child = std::make_unique<QProcess>();
        child->start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kHoldLock), path});
        if (!child->waitForStarted() || !child->waitForReadyRead(20000)) return nullptr;
        if (child->readLine().trimmed() != "held") return nullptr;
        return child;
    }

    QTemporaryDir folder;
};

void SingleInstanceTest::oneHolderAtATime() {
    const QString path = folder.filePath(QStringLiteral("one.lock"));
    auto first = std::make_unique<SingleInstance>(path);
    SingleInstance second(path);
    QVERIFY(first->TryAcquire());
    QVERIFY(first->Held());
    QVERIFY(!second.TryAcquire());
    QVERIFY(!second.Held());
    // Asking again changes nothing for the one that holds it.
    QVERIFY(first->TryAcquire());

    first.reset();
    QVERIFY(second.TryAcquire());
}

void SingleInstanceTest::theLockBelongsToTheProgramFolder() {
    QTemporaryDir games;
    QDir dir(games.path());
    QVERIFY(MakeProgramFolders(dir));
    const QString here = SingleInstance::DefaultLockPath(dir.filePath(QStringLiteral("orbillo")));
    for (const char* spelling : {"orbillo", "orbillo/", "orbillo/.", "copy/../orbillo", "link"}) {
        QCOMPARE(SingleInstance::DefaultLockPath(dir.filePath(QLatin1String(spelling))), here);
    }
    QVERIFY(SingleInstance::DefaultLockPath(dir.filePath(QStringLiteral("copy"))) != here);
    QVERIFY(QFileInfo(QFileInfo(here).absolutePath()).isDir());
}

void SingleInstanceTest::everyRunInOneProgramFolderSeesTheOthers_data() {
    QTest::addColumn<QString>("second");  // the second run's program folder, from the first's
    QTest::addColumn<bool>("refused");
    QTest::newRow("the same folder") << "." << true;
    QTest::newRow("the same folder through a link") << "../link" << true;
    QTest::newRow("another folder") << "../copy" << false;
}

void SingleInstanceTest::everyRunInOneProgramFolderSeesTheOthers() {
    QFETCH(QString, second);
    QFETCH(bool, refused);
    QTemporaryDir games;
    QDir dir(games.path());
    QVERIFY(MakeProgramFolders(dir));
    const QString folder = dir.filePath(QStringLiteral("orbillo"));

    // Both runs come from this test's own program file: only the folder may tell them apart.
    WinnersFixture first;
    first.programFolderPath = folder;
    first.instanceLock.clear();
    first.Load();
    QVERIFY(first.loaded);
    WinnersFixture next;
    next.programFolderPath = QDir::cleanPath(folder + QLatin1Char('/') + second);
    next.instanceLock.clear();
    if (refused) next.modals.Expect(ClickAway());
    next.Load(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    QCOMPARE(next.loaded, !refused);
    QCOMPARE(next.modals.shown, refused ? QStringList({"frmAlreadyOpen"}) : QStringList());
}

void SingleInstanceTest::aLockThatCannotBeMadeDoesNotStopTheGame() {
    SingleInstance lock(QStringLiteral("/proc/no-such-folder/orbillo.lock"));
    QVERIFY(lock.TryAcquire());
    QVERIFY(!lock.Held());
}

void SingleInstanceTest::anotherLiveProcessKeepsTheLock() {
    const QString path = folder.filePath(QStringLiteral("live.lock"));
    std::unique_ptr<QProcess> holder = StartHolder(path);
    QVERIFY(holder);
    SingleInstance lock(path);
    QVERIFY(!lock.TryAcquire());
    // However long the game has been played, its lock is still its own.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                 QFileDevice::FileModificationTime));
    }
    QVERIFY(!lock.TryAcquire());

    // A run that ends in order leaves the lock to the next.
    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished());
    QCOMPARE(holder->exitCode(), 0);
    QVERIFY(lock.TryAcquire());
}

void SingleInstanceTest::theLockOfACrashedRunIsTakenOver() {
    const QString path = folder.filePath(QStringLiteral("crashed.lock"));
    std::unique_ptr<QProcess> holder = StartHolder(path);
    QVERIFY(holder);
    holder->kill();
    QVERIFY(holder->waitForFinished());
    // The dead run's lock file is still there, and stands in nobody's way.
    QVERIFY(QFile::exists(path));
    SingleInstance lock(path);
    QVERIFY(lock.TryAcquire());
}

void SingleInstanceTest::aSecondRunShowsTheNoticeAndEndsTouchingNothing_data() {
    QTest::addColumn<bool>("askedToEnd");
    QTest::newRow("the notice clicked away") << false;
    QTest::newRow("asked to end by the system meanwhile") << true;
}

void SingleInstanceTest::aSecondRunShowsTheNoticeAndEndsTouchingNothing() {
    QFETCH(bool, askedToEnd);
    WinnersFixture first;
    first.Load();
    QVERIFY(first.loaded);
    WinnersList list;
    list.WinnerNames[0] = "Ann";
    list.WinnerScores[0] = 300;
    QVERIFY(SaveWinnersFile(first.WinnPath().toStdString(), list, 40));
    const QByteArray winners = Bytes(first.WinnPath());

    // The same program file in the same folder: the same lock.
    WinnersFixture second;
    second.programFolderPath = first.programFolder.path();
    QStringList playedAtNotice;
    second.modals.Expect([&](QDialog& notice) {
        playedAtNotice = second.Played();
        if (askedToEnd) {
            second.form->endSession();
        } else {
            ClickAway()(notice);
        }
    });
    // Load keys its own lock path; the second run is pointed at the first one's.
    FormMainSetup setup;
    setup.random = &second.random;
    setup.sound = &second.sound;
    setup.clock = &second.clock;
    setup.audio = &second.audio;
    setup.programFolder = first.programFolder.path();
    setup.dataFolder = second.dataFolder.path();
    setup.instanceLock = first.dataFolder.filePath(QStringLiteral("instance.lock"));
    second.random.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    second.form = std::make_unique<FormMain>(setup);
    QSignalSpy ended(second.form.get(), &FormMain::ended);
    QVERIFY(!second.form->Load());

    QCOMPARE(second.modals.shown, QStringList({"frmAlreadyOpen"}));
    QCOMPARE(playedAtNotice, QStringList({"play N"}));
    QCOMPARE(second.Played(), QStringList({"play N"}));
    // Nothing of the end of a run: no save, no stop, no deleting of the files.
    QCOMPARE(second.audio.calls, QStringList({"StartTune", "WriteEffects", "WindowShown"}));
    QCOMPARE(ended.count(), 0);
    QVERIFY(!second.form->About());
    QCOMPARE(second.random.Overdrawn(), 0);
    second.form.reset();

    // The first run goes on, its list untouched and its lock still its own.
    QCOMPARE(Bytes(first.WinnPath()), winners);
    QVERIFY(first.form->About());
    QVERIFY(first.audio.calls.size() == 3);
    first.form->activateWindow();
    first.KeyToForm(Qt::Key_F8);
    QVERIFY(first.Winners().isVisible());
    SingleInstance third(first.dataFolder.filePath(QStringLiteral("instance.lock")));
    QVERIFY(!third.TryAcquire());
}

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == kHoldLock) return HoldLock(argc, argv);
    // The game's own locks go to the runtime folder; this run's are its own.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    SingleInstanceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "single_instance_test.moc"
