// One run of the program at a time: the lock held for the run, refused to a second holder and
// to another process, taken over from a run that crashed, the program folder's however it is
// reached, and told when it cannot be taken; and a second run of the real window, which shows
// its notice and ends without touching anything of the first.
#include "app/shell/single_instance.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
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
    if (lock.TryAcquire() != SingleInstance::Outcome::kHeld) return 2;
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

// Two program folders side by side, "orbillo" and "copy", and "link", another way to the first:
// a link on Linux; on Windows, whose file names know no case, the first in capitals, since Wine
// makes no junctions.
bool MakeProgramFolders(const QDir& dir) {
    if (!dir.mkpath(QStringLiteral("orbillo")) || !dir.mkpath(QStringLiteral("copy"))) return false;
#ifdef Q_OS_WIN
    return true;
#else
    return QFile::link(dir.filePath(QStringLiteral("orbillo")),
                       dir.filePath(QStringLiteral("link")));
#endif
}

#ifdef Q_OS_WIN
constexpr char kLink[] = "ORBILLO";
#else
constexpr char kLink[] = "link";
#endif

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
    void anInstalledGameIsOneRunAtATimeForEachPlayer();
    void aLockThatCannotBeTakenIsTold_data();
    void aLockThatCannotBeTakenIsTold();
    void aRunThatCannotLockItsFolderIsToldAndEnds();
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
    const QString path = folder.path();
    auto first = std::make_unique<SingleInstance>(path);
    SingleInstance second(path);
    QVERIFY(first->TryAcquire() == SingleInstance::Outcome::kHeld);
    QVERIFY(first->Held());
    QVERIFY(second.TryAcquire() == SingleInstance::Outcome::kHeldElsewhere);
    QVERIFY(!second.Held());
    QVERIFY(second.Failure().isEmpty());
    // Asking again changes nothing for the one that holds it.
    QVERIFY(first->TryAcquire() == SingleInstance::Outcome::kHeld);

    first.reset();
    QVERIFY(second.TryAcquire() == SingleInstance::Outcome::kHeld);
}

// The lock is the folder's, whatever path leads there.
void SingleInstanceTest::theLockBelongsToTheProgramFolder() {
    QTemporaryDir games;
    QDir dir(games.path());
    QVERIFY(MakeProgramFolders(dir));
    SingleInstance here(dir.filePath(QStringLiteral("orbillo")));
    QVERIFY(here.TryAcquire() == SingleInstance::Outcome::kHeld);
    const QString link = QLatin1String(kLink);
    for (const QString& spelling :
         {QStringLiteral("orbillo"), QStringLiteral("orbillo/"), QStringLiteral("orbillo/."),
          QStringLiteral("copy/../orbillo"), link, link + QLatin1Char('/')}) {
        SingleInstance there(dir.filePath(spelling));
        QVERIFY2(there.TryAcquire() == SingleInstance::Outcome::kHeldElsewhere,
                 qPrintable(spelling));
    }
    SingleInstance copy(dir.filePath(QStringLiteral("copy")));
    QVERIFY(copy.TryAcquire() == SingleInstance::Outcome::kHeld);
}

void SingleInstanceTest::everyRunInOneProgramFolderSeesTheOthers_data() {
    QTest::addColumn<QString>("second");  // the second run's program folder, from the first's
    QTest::addColumn<bool>("refused");
    QTest::newRow("the same folder") << "." << true;
    QTest::newRow("the same folder through a link") << QStringLiteral("../%1").arg(kLink) << true;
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

// Whatever keeps the folder from being locked, nobody may be told it is free.
// An installed game keeps its files in each player's data folder: two players play from the
// one program folder side by side, and one player's second run is refused.
void SingleInstanceTest::anInstalledGameIsOneRunAtATimeForEachPlayer() {
    QTemporaryDir games;
    QTemporaryDir otherPlayer;
    const auto installed = [&](WinnersFixture& run, const QString& data) {
        run.programFolderPath = games.path();
        run.filesPlace = FilesPlace::PlayersFolders;
        run.dataFolderPath = data;
        run.instanceLock.clear();
    };
    WinnersFixture first;
    installed(first, first.dataFolder.path());
    first.Load();
    QVERIFY(first.loaded);

    WinnersFixture player;
    installed(player, otherPlayer.path());
    player.Load(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    QVERIFY(player.loaded);
    QCOMPARE(player.modals.shown, QStringList());

    WinnersFixture again;
    installed(again, first.dataFolder.path());
    again.modals.Expect(ClickAway());
    again.Load(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    QVERIFY(!again.loaded);
    QCOMPARE(again.modals.shown, QStringList({"frmAlreadyOpen"}));
}

void SingleInstanceTest::aLockThatCannotBeTakenIsTold_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("no such folder") << folder.filePath(QStringLiteral("missing"));
    QTest::newRow("a file, not a folder") << QCoreApplication::applicationFilePath();
}

void SingleInstanceTest::aLockThatCannotBeTakenIsTold() {
    QFETCH(QString, path);
    SingleInstance lock(path);
    QVERIFY(lock.TryAcquire() == SingleInstance::Outcome::kFailed);
    QVERIFY(!lock.Held());
    QVERIFY(!lock.Failure().isEmpty());
}

// The real window: its message, and an end before the splash, touching nothing.
void SingleInstanceTest::aRunThatCannotLockItsFolderIsToldAndEnds() {
    WinnersFixture run;
    run.instanceLock = run.dataFolder.filePath(QStringLiteral("missing"));
    QString message;
    run.modals.Expect([&](QDialog& box) {
        if (auto* shown = qobject_cast<QMessageBox*>(&box)) message = shown->text();
        box.accept();
    });
    FormMainSetup setup;
    setup.random = &run.random;
    setup.sound = &run.sound;
    setup.clock = &run.clock;
    setup.audio = &run.audio;
    setup.programFolder = run.programFolder.path();
    setup.dataFolder = run.dataFolder.path();
    setup.instanceLock = run.instanceLock;
    run.random.Append(
        {OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0), kPreviewInOrder});
    run.form = std::make_unique<FormMain>(setup);
    QSignalSpy ended(run.form.get(), &FormMain::ended);
    QVERIFY(!run.form->Load());
    QCOMPARE(run.modals.shown, QStringList({"NotLocked"}));
    QVERIFY2(message.contains(QDir::toNativeSeparators(run.instanceLock)), qPrintable(message));
    QCOMPARE(run.audio.calls, QStringList({"StartTune", "WriteEffects", "WindowShown"}));
    QCOMPARE(ended.count(), 0);
    QVERIFY(!run.form->About());
}

void SingleInstanceTest::anotherLiveProcessKeepsTheLock() {
    const QString path = folder.path();
    std::unique_ptr<QProcess> holder = StartHolder(path);
    QVERIFY(holder);
    SingleInstance lock(path);
    QVERIFY(lock.TryAcquire() == SingleInstance::Outcome::kHeldElsewhere);

    // A run that ends in order leaves the lock to the next.
    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished());
    QCOMPARE(holder->exitCode(), 0);
    QVERIFY(lock.TryAcquire() == SingleInstance::Outcome::kHeld);
}

void SingleInstanceTest::theLockOfACrashedRunIsTakenOver() {
    const QString path = folder.path();
    std::unique_ptr<QProcess> holder = StartHolder(path);
    QVERIFY(holder);
    holder->kill();
    QVERIFY(holder->waitForFinished());
    SingleInstance lock(path);
    QVERIFY(lock.TryAcquire() == SingleInstance::Outcome::kHeld);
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
    setup.instanceLock = first.dataFolder.path();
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
    SingleInstance third(first.dataFolder.path());
    QVERIFY(third.TryAcquire() == SingleInstance::Outcome::kHeldElsewhere);
}

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == kHoldLock) return HoldLock(argc, argv);
    // Whatever Qt keeps in the runtime folder, this run's are its own.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    SingleInstanceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "single_instance_test.moc"
