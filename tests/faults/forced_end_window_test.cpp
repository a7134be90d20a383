// The real main window makes ready what a forced end does: its sound files once the run holds
// the folder, and the list as a close would save it, from the moment the event loop waits after
// a name was confirmed. Each case ends a child process of the test by the forced end, as the
// alarm would, and looks at the folder afterwards.
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "app/shell/forced_end.h"
#include "fault_play.h"
#include "quiet_offscreen.h"
#include "without_permission_override.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// A turn of the event loop that waits, as the game's own loop does between events.
void LetTheLoopWait() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// The forced end in a child of this process; true when it ended with the status it was given.
bool ForcedEndInAChild() {
    constexpr int kStatus = 7;
    const pid_t child = fork();
    if (child == 0) ForcedEnd::Run(kStatus);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == kStatus;
}

const char* const kMadeFiles[] = {"Zuviz.mid", "J.wav", "N.wav", "D.wav", "C.wav"};

}  // namespace

class ForcedEndWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }
    void init() { f = std::make_unique<WinnersFixture>(); }
    void cleanup() { f.reset(); }

    void whatTheRunHasIsSavedAndRemoved_data();
    void whatTheRunHasIsSavedAndRemoved();
    void aListNotReadAtStartUpIsNeverReplaced();

private:
    std::unique_ptr<WinnersFixture> f;
};

void ForcedEndWindowTest::whatTheRunHasIsSavedAndRemoved_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("listSaved");
    QTest::addColumn<bool>("filesGo");
    QTest::newRow("a name confirmed, no list before")
        << QByteArray() << true << false << true << true;
    QTest::newRow("no name confirmed: the list stays as it was")
        << QByteArray("kept") << false << false << false << true;
    QTest::newRow("a list the game could not read is never replaced")
        << QByteArray("not a list") << true << false << false << true;
    QTest::newRow("after the close, nothing is left to do")
        << QByteArray() << true << true << false << false;
}

void ForcedEndWindowTest::whatTheRunHasIsSavedAndRemoved() {
    QFETCH(QByteArray, before);
    QFETCH(bool, confirmed);
    QFETCH(bool, closed);
    QFETCH(bool, listSaved);
    QFETCH(bool, filesGo);
    const QString winn = f->WinnPath();
    if (!before.isEmpty()) {
        QFile file(winn);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    f->Load();
    QVERIFY(f->loaded);
    if (confirmed) {
        f->EarnAPlaceAs(QStringLiteral("Zoe"));
        if (QTest::currentTestFailed()) return;
    } else {
        PlayAMove(*f);
        if (QTest::currentTestFailed()) return;
    }
    if (closed) {
        f->CloseTheRun();
        if (QTest::currentTestFailed()) return;
    }
    // The files as the run would have made them (the recorded audio makes none).
    for (const char* name : kMadeFiles) {
        QFile made(f->programFolder.filePath(QLatin1String(name)));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    LetTheLoopWait();
    const QByteArray kept = Bytes(winn);

    QVERIFY(ForcedEndInAChild());

    for (const char* name : kMadeFiles) {
        QCOMPARE(QFile::exists(f->programFolder.filePath(QLatin1String(name))), !filesGo);
    }
    if (!listSaved) {
        QCOMPARE(Bytes(winn), kept);
        return;
    }
    const std::optional<WinnersList> saved = LoadWinnersFile(winn.toStdString());
    QVERIFY(saved);
    QCOMPARE(QString::fromStdString(saved->WinnerNames[0]), QStringLiteral("Zoe"));
    QCOMPARE(saved->WinnerScores[0], f->Game().GameScore);
    // Nothing but the list beside it.
    const QStringList temporaries =
        QDir(f->programFolder.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
    QVERIFY2(temporaries.isEmpty(), qPrintable(temporaries.join(QLatin1Char(' '))));
}

// Start-up could not read the list, which reads again by the time the run is forced to end: the
// forced end cannot keep it aside as a close would, so it leaves it as it is.
void ForcedEndWindowTest::aListNotReadAtStartUpIsNeverReplaced() {
    const QString winn = f->WinnPath();
    WinnersList earlier;
    earlier.WinnerNames[0] = "Old";
    earlier.WinnerScores[0] = 500;
    QVERIFY(SaveWinnersFile(winn.toStdString(), earlier, 777));
    const QByteArray before = Bytes(winn);
    QVERIFY(QFile::setPermissions(winn, {}));
    {
        WithoutPermissionOverride asAPlayer;
        f->Load();
    }
    QVERIFY(QFile::setPermissions(winn, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(f->loaded);
    QCOMPARE(f->Row(0), QStringLiteral("|"));
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    if (QTest::currentTestFailed()) return;
    LetTheLoopWait();

    QVERIFY(ForcedEndInAChild());
    QCOMPARE(Bytes(winn), before);
}

QTEST_MAIN(ForcedEndWindowTest)
#include "forced_end_window_test.moc"
