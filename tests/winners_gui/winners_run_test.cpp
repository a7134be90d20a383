// The winners file over whole runs of the real window: read at start-up, written at the end
// only when a name was confirmed, left byte for byte as it was otherwise, a damaged file that
// gives an empty list without stopping the game and is kept beside the list saved in its place,
// as is a list start-up could not read however it reads by the close, a folder under the name
// told as one, and a best score near the 32-bit limit that survives the save.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <string>
#include <system_error>

#include "quiet_offscreen.h"
#include "winners_fixture.h"
#ifdef _WIN32
// Last: its macros (RGB) would rename the game's own functions.
#include <windows.h>
#else
#include "without_permission_override.h"
#endif

using namespace orbillo;
using namespace orbillo::test;

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Reads the text of a message and clicks its button.
ModalAnswerer::Answer ReadTheMessage(QStringList& told) {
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

// The list cannot be read while this lives, as at a start-up that meets it so: on Windows another
// program holds it without sharing (a scanner, a backup, a cloud client), elsewhere it may not
// be read, by root neither.
class UnreadableMeanwhile {
public:
    explicit UnreadableMeanwhile(const QString& path) : path_(path) {
#ifdef _WIN32
        held_ = CreateFileW(path.toStdWString().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        chmod(QFile::encodeName(path).constData(), 0);
#endif
    }
    ~UnreadableMeanwhile() {
#ifdef _WIN32
        if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
#else
        chmod(QFile::encodeName(path_).constData(), 0644);
#endif
    }
    UnreadableMeanwhile(const UnreadableMeanwhile&) = delete;
    UnreadableMeanwhile& operator=(const UnreadableMeanwhile&) = delete;

    bool Made() const {
#ifdef _WIN32
        return held_ != INVALID_HANDLE_VALUE;
#else
        return !QFile(path_).open(QIODevice::ReadOnly);
#endif
    }

private:
    QString path_;
#ifdef _WIN32
    HANDLE held_ = INVALID_HANDLE_VALUE;
#else
    WithoutPermissionOverride asAPlayer_;
#endif
};

}  // namespace

class WinnersRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }
    void init() { f = std::make_unique<WinnersFixture>(); }
    void cleanup() { f.reset(); }

    void theFileChangesOnlyWhenANameWasConfirmed_data();
    void theFileChangesOnlyWhenANameWasConfirmed();
    void startUpReadsTheListAnEarlierRunWrote();
    void aDamagedFileGivesAnEmptyListAndTheGameGoesOn_data();
    void aDamagedFileGivesAnEmptyListAndTheGameGoesOn();
    void aFileThatCouldNotBeReadIsKeptBesideTheNewList_data();
    void aFileThatCouldNotBeReadIsKeptBesideTheNewList();
    void aBestScoreNearTheLimitSurvivesTheSave();
    void aListNotReadAtStartUpIsKeptAsideThoughItReadsByTheClose();
    void aFolderUnderTheNameIsToldAsAFolder();

private:
    std::unique_ptr<WinnersFixture> f;
};

void WinnersRunTest::theFileChangesOnlyWhenANameWasConfirmed_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("row0");
    QTest::addColumn<QString>("row1");
    QTest::addColumn<bool>("rewritten");
    const int kNoDialog = -1;
    QTest::newRow("no result beat the list") << kNoDialog << "Old"
                                             << "" << false;
    QTest::newRow("Cancel") << 0 << "Old"
                            << "" << false;
    QTest::newRow("Escape") << 1 << "Old"
                            << "" << false;
    QTest::newRow("closed by the window manager") << 2 << "Old"
                                                  << "" << false;
    // The same list again, under the offset of this save.
    QTest::newRow("OK with an empty name") << 3 << "Old"
                                           << "" << true;
    QTest::newRow("a name") << 4 << "Old"
                            << "Zoe" << true;
}

void WinnersRunTest::theFileChangesOnlyWhenANameWasConfirmed() {
    QFETCH(int, answer);
    QFETCH(QString, row0);
    QFETCH(QString, row1);
    QFETCH(bool, rewritten);
    WinnersList earlier;
    earlier.WinnerNames[0] = "Old";
    earlier.WinnerScores[0] = 500;
    QVERIFY(SaveWinnersFile(f->WinnPath().toStdString(), earlier, 777));
    const QByteArray before = Bytes(f->WinnPath());

    f->Load();
    if (answer >= 0) {
        const ModalAnswerer::Answer answers[5] = {ClickCancel(), PressEscape(),
                                                  CloseByWindowManager(), TypeAndEnter(QString()),
                                                  TypeAndEnter(QStringLiteral("Zoe"))};
        f->modals.Expect(answers[answer]);
        f->modals.Expect(ClickAway());
        f->LineBoard({1});
        f->PlayLine(1);
    }
    f->CloseTheRun();

    const QByteArray after = Bytes(f->WinnPath());
    QCOMPARE(after != before, rewritten);
    const std::optional<WinnersList> saved = DecodeWinners(after.toStdString());
    QVERIFY(saved.has_value());
    QCOMPARE(QString::fromStdString(saved->WinnerNames[0]), row0);
    QCOMPARE(QString::fromStdString(saved->WinnerNames[1]), row1);
    QCOMPARE(saved->WinnerScores[0], 500);
    QCOMPARE(saved->WinnerScores[1], row1.isEmpty() ? 0 : 10);
    QVERIFY(f->modals.unanswered.isEmpty());
}

void WinnersRunTest::startUpReadsTheListAnEarlierRunWrote() {
    QTemporaryDir folder;
    f->programFolderPath = folder.path();
    f->Load();
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    f->CloseTheRun();

    auto next = std::make_unique<WinnersFixture>();
    next->programFolderPath = folder.path();
    f.reset();
    next->Load();
    QCOMPARE(next->Row(0), QStringLiteral("Zoe|____10"));
    QVERIFY(next->RowBlue(0));
    for (int i = 1; i < kWinnerRows; ++i) QCOMPARE(next->Row(i), QStringLiteral("|"));
    // The next result takes the row under Zoe's.
    QCOMPARE(next->Game().FreeWinnerSlot, 1);
}

void WinnersRunTest::aDamagedFileGivesAnEmptyListAndTheGameGoesOn_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("words") << QByteArray("not a winners list\r\n");
    QTest::newRow("too few numbers") << QByteArray("70,71,72\r\n");
    QTest::newRow("empty") << QByteArray();
}

void WinnersRunTest::aDamagedFileGivesAnEmptyListAndTheGameGoesOn() {
    QFETCH(QByteArray, bytes);
    Write(f->WinnPath(), bytes);
    f->Load();
    for (int i = 0; i < kWinnerRows; ++i) QCOMPARE(f->Row(i), QStringLiteral("|"));
    QCOMPARE(f->Game().FreeWinnerSlot, 0);

    // The empty list is beaten by the first points; backing out leaves the file alone.
    f->modals.Expect(ClickCancel());
    f->LineBoard({1});
    f->PlayLine(1);
    QCOMPARE(f->Game().GameScore, 10);
    QCOMPARE(f->modals.shown, QStringList({"Dialog"}));
    f->CloseTheRun();
    QCOMPARE(Bytes(f->WinnPath()), bytes);
}

void WinnersRunTest::aFileThatCouldNotBeReadIsKeptBesideTheNewList_data() {
    QTest::addColumn<QByteArray>("bytes");
    WinnersList old;
    old.WinnerNames[0] = "Old";
    old.WinnerScores[0] = 500;
    const QByteArray list = QByteArray::fromStdString(EncodeWinners(old, 7));
    QTest::newRow("one bad field") << QByteArray("x") + list.mid(2);
    QTest::newRow("a byte-order mark in front") << QByteArray("\xEF\xBB\xBF") + list;
    QTest::newRow("empty") << QByteArray();
}

void WinnersRunTest::aFileThatCouldNotBeReadIsKeptBesideTheNewList() {
    QFETCH(QByteArray, bytes);
    Write(f->WinnPath(), bytes);
    f->Load();
    QCOMPARE(f->Row(0), QStringLiteral("|"));
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    f->CloseTheRun();

    // The player's old list can still be mended by hand; the game goes on with the new one.
    QCOMPARE(Bytes(f->WinnPath() + QStringLiteral(".unreadable-1")), bytes);
    const std::optional<WinnersList> saved = DecodeWinners(Bytes(f->WinnPath()).toStdString());
    QVERIFY(saved.has_value());
    QCOMPARE(QString::fromStdString(saved->WinnerNames[0]), QStringLiteral("Zoe"));
}

void WinnersRunTest::aBestScoreNearTheLimitSurvivesTheSave() {
    WinnersList earlier;
    earlier.WinnerNames[0] = "Max";
    earlier.WinnerScores[0] = 2147483547;
    QVERIFY(SaveWinnersFile(f->WinnPath().toStdString(), earlier, 100));
    f->Load();
    QCOMPARE(f->Row(0), QStringLiteral("Max|2147483547"));
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    // The highest offset a save can draw.
    f->CloseTheRun(0.99999994f);

    auto next = std::make_unique<WinnersFixture>();
    next->programFolderPath = f->programFolder.path();
    next->Load();
    QCOMPARE(next->Row(0), QStringLiteral("Max|2147483547"));
    QCOMPARE(next->Row(1), QStringLiteral("Zoe|____10"));
    next.reset();
}

// Start-up showed an empty list in place of one it could not read, which may be a good list:
// the save keeps it aside, though nothing keeps it from being read by the close.
void WinnersRunTest::aListNotReadAtStartUpIsKeptAsideThoughItReadsByTheClose() {
    WinnersList earlier;
    earlier.WinnerNames[0] = "Old";
    earlier.WinnerScores[0] = 500;
    QVERIFY(SaveWinnersFile(f->WinnPath().toStdString(), earlier, 777));
    const QByteArray before = Bytes(f->WinnPath());
    {
        UnreadableMeanwhile unreadable(f->WinnPath());
        QVERIFY(unreadable.Made());
        f->Load();
    }
    QCOMPARE(f->Row(0), QStringLiteral("|"));
    f->EarnAPlaceAs(QStringLiteral("Zoe"));
    f->CloseTheRun();

    QCOMPARE(Bytes(f->WinnPath() + QStringLiteral(".unreadable-1")), before);
    const std::optional<WinnersList> saved = DecodeWinners(Bytes(f->WinnPath()).toStdString());
    QVERIFY(saved.has_value());
    QCOMPARE(QString::fromStdString(saved->WinnerNames[0]), QStringLiteral("Zoe"));
    QVERIFY(f->modals.unanswered.isEmpty());
}

// The player is told why the list was not saved in words that name a folder as one.
void WinnersRunTest::aFolderUnderTheNameIsToldAsAFolder() {
    QVERIFY(QDir().mkpath(f->WinnPath()));
    f->Load();
    QStringList told;
    f->EarnAPlaceAs(QStringLiteral("Zoe"), {ReadTheMessage(told)});
    f->CloseTheRun();

    QVERIFY(QFileInfo(f->WinnPath()).isDir());
    QCOMPARE(told.size(), 1);
    const QString folder =
        QString::fromStdString(std::make_error_code(std::errc::is_a_directory).message());
    QVERIFY2(told[0].contains(folder), qPrintable(told[0]));
}

QTEST_MAIN(WinnersRunTest)
#include "winners_run_test.moc"
