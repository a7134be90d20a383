// The display lost in the first moment of a run, after its files were made and before it asked
// whether the folder is its own: it removes them when no other run plays from the folder, and
// leaves them when one does, since they are that run's.
#include <optional>

#include "app/shell/single_instance.h"
#include "form_fixture.h"
#include "quiet_offscreen.h"

using namespace orbillo;
using namespace orbillo::test;

class EarlyDisplayLossTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }

    void theFilesGoOnlyWhenTheFolderIsTheRuns_data() {
        QTest::addColumn<bool>("anotherRun");
        QTest::addColumn<bool>("removed");
        QTest::newRow("no other run") << false << true;
        QTest::newRow("another run plays from the folder") << true << false;
    }

    void theFilesGoOnlyWhenTheFolderIsTheRuns() {
        QFETCH(bool, anotherRun);
        QFETCH(bool, removed);
        FormFixture f;
        std::optional<SingleInstance> other;
        if (anotherRun) {
            other.emplace(f.instanceLock);
            QCOMPARE(other->TryAcquire(), SingleInstance::Outcome::kHeld);
        }
        f.audio.onWindowShown = [&f] { f.form->EndAtOnce(); };
        f.Load();
        QCOMPARE(f.audio.calls.contains(QStringLiteral("CloseAndDelete")), removed);
        QVERIFY(!f.loaded);
        QCOMPARE(f.modals.shown, QStringList());
    }
};

QTEST_MAIN(EarlyDisplayLossTest)
#include "early_display_loss_test.moc"
