// A save of the winners list that fails (a full disk, a folder gone, a folder in the file's
// place): whatever was at the file's path stays as it was, no temporary file is left, the
// save says false, and the game goes on to a clean end of the run.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

#include "fault_play.h"
#include "quiet_offscreen.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Files may grow to no byte while it lives: writing is refused as on a full disk, for root
// too. The signal a refused write sends would end the test, so it is ignored meanwhile.
class NoRoomForFiles {
public:
    NoRoomForFiles() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace

class FailingSaveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }
    void init() { f = std::make_unique<WinnersFixture>(); }
    void cleanup() { f.reset(); }

    void theOldFileStaysAndTheGameGoesOn_data();
    void theOldFileStaysAndTheGameGoesOn();

private:
    std::unique_ptr<WinnersFixture> f;
};

void FailingSaveTest::theOldFileStaysAndTheGameGoesOn_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("a full disk") << QStringLiteral("full");
    QTest::newRow("the folder is gone") << QStringLiteral("gone");
    QTest::newRow("a folder where the file should be") << QStringLiteral("folder");
}

void FailingSaveTest::theOldFileStaysAndTheGameGoesOn() {
    QFETCH(QString, fault);
    const QString folder = f->programFolder.path();
    const QString winn = f->WinnPath();
    if (fault == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(winn));
    } else {
        WinnersList earlier;
        earlier.WinnerNames[0] = "Old";
        earlier.WinnerScores[0] = 500;
        QVERIFY(SaveWinnersFile(winn.toStdString(), earlier, 777));
    }
    const QByteArray before = Bytes(winn);
    const QStringList entries = Entries(folder);

    f->Load();
    QVERIFY(f->loaded);
    EarnAPlaceAs(*f, QStringLiteral("Zoe"));
    if (QTest::currentTestFailed()) return;
    QVERIFY(f->Game().WinnersChanged);
    if (fault == QLatin1String("gone")) {
        f->Game().WinnersPath = QDir(folder).filePath(QStringLiteral("gone/Winn")).toStdString();
    }

    {
        std::optional<NoRoomForFiles> full;
        if (fault == QLatin1String("full")) full.emplace();
        f->random.Append({0.5f});
        QVERIFY(!f->Game().SaveWinners());
        // The end of the run tries the save once more, and ends all the same.
        PlayAMove(*f);
        if (QTest::currentTestFailed()) return;
        CloseTheRun(*f);
        if (QTest::currentTestFailed()) return;
    }

    QCOMPARE(Bytes(winn), before);
    QCOMPARE(QFileInfo(winn).isDir(), fault == QLatin1String("folder"));
    QCOMPARE(Entries(folder), entries);
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("gone"))));
    QVERIFY(f->modals.unanswered.isEmpty());
}

QTEST_MAIN(FailingSaveTest)
#include "failing_save_test.moc"
