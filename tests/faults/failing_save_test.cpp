// A save of the winners list that fails (a full disk, a folder gone, a folder in the file's
// place, nowhere to write at all): whatever was at the file's path stays as it was, no
// temporary file is left, the player is told once which file and why, and the game goes on to
// a clean end of the run. A run ended by the system says it on standard error instead.
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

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

// Reads the message of a list not saved and clicks its button.
ModalAnswerer::Answer TellTheText(QStringList& told) {
    return [&told](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box) {
            told << QStringLiteral("no message but ") + dialog.objectName();
            dialog.reject();
            return;
        }
        told << box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
}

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
    void aRunEndedByTheSystemTellsOnStandardError();

private:
    std::unique_ptr<WinnersFixture> f;
};

void FailingSaveTest::theOldFileStaysAndTheGameGoesOn_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("reason");
    QTest::newRow("a full disk") << QStringLiteral("full") << EFBIG;
    QTest::newRow("the folder is gone") << QStringLiteral("gone") << ENOENT;
    QTest::newRow("a folder where the file should be") << QStringLiteral("folder") << EISDIR;
    QTest::newRow("neither the program folder nor the data folder can be written")
        << QStringLiteral("nowhere") << ENOENT;
}

void FailingSaveTest::theOldFileStaysAndTheGameGoesOn() {
    QFETCH(QString, fault);
    QFETCH(int, reason);
    if (fault == QLatin1String("nowhere")) {
        // The kernel's folder takes no file from anyone, and nothing can be made inside it.
        f->programFolderPath = QStringLiteral("/proc/self");
        f->dataFolderPath = QStringLiteral("/proc/self/orbillo");
    }
    const QString folder =
        f->programFolderPath.isEmpty() ? f->programFolder.path() : f->dataFolderPath;
    const QString winn = QDir(folder).filePath(QStringLiteral("Winn"));
    if (fault == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(winn));
    } else if (fault != QLatin1String("nowhere")) {
        WinnersList earlier;
        earlier.WinnerNames[0] = "Old";
        earlier.WinnerScores[0] = 500;
        QVERIFY(SaveWinnersFile(winn.toStdString(), earlier, 777));
    }
    const QByteArray before = Bytes(winn);
    const QStringList entries = Entries(folder);

    f->Load();
    QVERIFY(f->loaded);
    QStringList told;
    f->EarnAPlaceAs(QStringLiteral("Zoe"), {TellTheText(told)});
    if (QTest::currentTestFailed()) return;
    QVERIFY(f->Game().WinnersChanged);
    QString saveTo = winn;
    if (fault == QLatin1String("gone")) {
        saveTo = QDir(folder).filePath(QStringLiteral("gone/Winn"));
        f->Game().WinnersPath = saveTo.toStdString();
    }
    QCOMPARE(QString::fromStdString(f->Game().WinnersPath), saveTo);

    {
        std::optional<NoRoomForFiles> full;
        if (fault == QLatin1String("full")) full.emplace();
        f->random.Append({0.5f});
        QVERIFY(!f->Game().SaveWinners());
        // The end of the run tries the save once more, and ends all the same.
        PlayAMove(*f);
        if (QTest::currentTestFailed()) return;
        f->CloseTheRun();
        if (QTest::currentTestFailed()) return;
    }

    QCOMPARE(Bytes(winn), before);
    QCOMPARE(QFileInfo(winn).isDir(), fault == QLatin1String("folder"));
    QCOMPARE(Entries(folder), entries);
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("gone"))));
    // Told once, by the close, in a plain message with the file and the system's reason.
    QCOMPARE(f->modals.shown, QStringList({"Dialog", "ListNotSaved", "Congratulation"}));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QDir::toNativeSeparators(saveTo)), qPrintable(told[0]));
    QVERIFY2(told[0].contains(QString::fromLocal8Bit(std::strerror(reason))), qPrintable(told[0]));
    QVERIFY(f->modals.unanswered.isEmpty());
}

void FailingSaveTest::aRunEndedByTheSystemTellsOnStandardError() {
    f->Load();
    QVERIFY(f->loaded);
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    if (QTest::currentTestFailed()) return;
    const QString saveTo = f->programFolder.filePath(QStringLiteral("gone/Winn"));
    f->Game().WinnersPath = saveTo.toStdString();

    QSignalSpy ended(f->form.get(), &FormMain::ended);
    f->random.Append({0.5f});
    QTemporaryFile errors;
    QVERIFY(errors.open());
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    dup2(errors.handle(), STDERR_FILENO);
    f->form->endSession();
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);

    QCOMPARE(ended.count(), 1);
    // No window waits for a click while the system ends the run.
    QCOMPARE(f->modals.shown, QStringList({"Dialog"}));
    errors.seek(0);
    const QString line = QString::fromLocal8Bit(errors.readAll());
    QCOMPARE(line.count(QLatin1Char('\n')), 1);
    QVERIFY2(line.contains(saveTo) && line.contains(QString::fromLocal8Bit(std::strerror(ENOENT))),
             qPrintable(line));
}

QTEST_MAIN(FailingSaveTest)
#include "failing_save_test.moc"
