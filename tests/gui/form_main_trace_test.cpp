// The window plays the headless driver's hand-checked scripts: the same draws, clicks, bounce
// ticks, commands, closes and name dialog replies, given to the real main window as a player
// gives them. After every event, what the window shows must be what the driver's trace says:
// the squares, the preview, the caption, the score label, the option marks, the bounce timer,
// the winners rows, and the sounds, pauses and windows the event made. Every script of
// tests/traces that ends normally is played, so a new one joins by being there.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimerEvent>
#include <cstdlib>
#include <deque>

#include "app/presentation/qt_color.h"
#include "quiet_offscreen.h"
#include "winners_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

// The macro has to be a quoted string supplied by the build, since QStringLiteral takes only a
// literal.
const QDir kTraces(QStringLiteral(ORBILLO_TRACES_DIR));

// Strips the line ends, so files saved with CR LF read the same as those with LF. Blank lines are
// kept. A file that cannot be opened gives an empty list, which the caller has to check for.
QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
        lines << line;
    }
    return lines;
}

// The bounce timer ticks only when the script says so: its own timer events are eaten, and a
// scripted tick is one such event let through.
class ScriptedTicks final : public QObject {
public:
    explicit ScriptedTicks(QTimer& jump) : jump_(jump) { jump_.installEventFilter(this); }

    // sendEvent runs the timer's handler before it returns, so the flag is up just for this tick.
    // The event carries the timer's current id because QTimer emits timeout only for its own.
    void Tick() {
        letThrough_ = true;
        QTimerEvent tick(jump_.timerId());
        QCoreApplication::sendEvent(&jump_, &tick);
        letThrough_ = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true stops the event before the timer sees it; events of other types pass
        // through.
        return event->type() == QEvent::Timer && !letThrough_;
    }

private:
    QTimer& jump_;
    bool letThrough_ = false;
};

// The entries of a trace's log that the window's fakes and modal windows also see.
struct Calls {
    QStringList soundAndClock;
    QStringList modals;
};

// Splits the log into two lists, each in its original order: "stop", "play J", "dialog" gives stop
// and play J in one and Dialog in the other. Entries of other kinds are dropped and so never
// compared. Modal entries are renamed to the names under which the fixture records shown windows.
Calls CallsOf(const QJsonArray& log) {
    Calls calls;
    for (const QJsonValue& value : log) {
        const QString entry = value.toString();
        if (entry.startsWith(QLatin1String("play ")) || entry == QLatin1String("stop") ||
            entry.startsWith(QLatin1String("pause ")) || entry.startsWith(QLatin1String("wait "))) {
            calls.soundAndClock << entry;
        } else if (entry == QLatin1String("dialog")) {
            calls.modals << QStringLiteral("Dialog");
        } else if (entry == QLatin1String("congratulation")) {
            calls.modals << QStringLiteral("Congratulation");
        }
    }
    return calls;
}

// Collects every mismatch instead of stopping at the first, so one failure message shows all that
// went wrong after an event. Both values must have the same type T, which is why callers convert
// the JSON values first. An entry reads like "square 4: window 0, trace 3".
class Differences {
public:
    template <typename T>
    void Check(const QString& what, const T& window, const T& trace) {
        if (window != trace) {
            list_ << QStringLiteral("%1: window %2, trace %3")
                         .arg(what, QVariant::fromValue(window).toString(),
                              QVariant::fromValue(trace).toString());
        }
    }
    QString Text() const { return list_.join(QStringLiteral("; ")); }

private:
    QStringList list_;
};

}  // namespace

// Each script name stands for a group of files: the .script, a .jsonl with one JSON object per
// event, and, where present, a .winn to start from and a .winn.expected to end with. The lines
// rnd, answer, cancel and folder only prepare input and have no trace line; each other line is
// played as an event and compared with the next object.
class FormMainTraceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietOffscreen();
    }

    void theWindowShowsWhatTheTraceSays_data();
    void theWindowShowsWhatTheTraceSays();

private:
    QString Compare(WinnersFixture& f, const QJsonObject& trace);
};

void FormMainTraceTest::theWindowShowsWhatTheTraceSays_data() {
    QTest::addColumn<QString>("name");
    const QStringList scripts = kTraces.entryList({QStringLiteral("*.script")}, QDir::Files);
    // Without this check, a wrong folder would give no rows and so compare nothing.
    QVERIFY(!scripts.isEmpty());
    for (const QString& script : scripts) {
        const QString name = QFileInfo(script).completeBaseName();
        // A run that ends in the driver's error has no window to compare.
        if (kTraces.exists(name + QStringLiteral(".status"))) continue;
        QTest::newRow(qPrintable(name)) << name;
    }
}

void FormMainTraceTest::theWindowShowsWhatTheTraceSays() {
    QFETCH(QString, name);
    const QStringList script = Lines(kTraces.filePath(name + QStringLiteral(".script")));
    QStringList traces = Lines(kTraces.filePath(name + QStringLiteral(".jsonl")));
    // With the blank lines gone, traces[played] is the object of the event being played.
    traces.removeAll(QString());
    QVERIFY(!script.isEmpty());
    QVERIFY(!traces.isEmpty());

    WinnersFixture f;
    std::deque<std::pair<bool, QString>> replies;
    f.modals.Always(QStringLiteral("Dialog"), [&](QDialog& dialog) {
        QVERIFY2(!replies.empty(), "a name dialog the script has no reply for");
        // The pair is copied out, not bound by reference, because pop_front destroys the element.
        const auto [ok, text] = replies.front();
        replies.pop_front();
        (ok ? TypeAndClickOk(text) : ClickCancel())(dialog);
    });
    f.modals.Always(QStringLiteral("Congratulation"), ClickAway());
    // Empty until init has made the window and its timer. Declared after the fixture, it is
    // destroyed first, while the timer it refers to still exists.
    std::unique_ptr<ScriptedTicks> ticks;

    int played = 0;
    bool closed = false;
    for (const QString& line : script) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line == QLatin1String("answer") || line.startsWith(QLatin1String("answer "))) {
            // mid(7) drops "answer " and keeps the rest with its spaces: "answer Ann" gives "Ann".
            // A bare "answer" is shorter than that and gives an empty name. Replies must stand
            // before the event that opens the dialog.
            replies.emplace_back(true, line.mid(7));
            continue;
        }
        if (line == QLatin1String("cancel")) {
            replies.emplace_back(false, QString());
            continue;
        }
        if (line.startsWith(QLatin1String("folder "))) {
            // The folder named in the script is not used; the fixture has its own. The winners
            // file is copied there, so this line belongs before init. QFile::copy does not
            // overwrite, so a second copy would fail the test.
            const QString winn = kTraces.filePath(name + QStringLiteral(".winn"));
            if (QFile::exists(winn)) QVERIFY(QFile::copy(winn, f.WinnPath()));
            continue;
        }
        const QStringList words = line.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("rnd")) {
            // Rounded to single precision as the driver rounds them.
            for (const QString& word : words.mid(1)) {
                f.random.Append(std::strtof(word.toStdString().c_str(), nullptr));
            }
            continue;
        }

        QVERIFY2(played < traces.size(), qPrintable(line + QStringLiteral(": no trace line")));
        // Cleared before each event, so that Compare sees only what this event caused. Draws and
        // replies stay queued across events.
        f.log.clear();
        f.modals.shown.clear();
        const QString& event = words[0];
        if (event == QLatin1String("init")) {
            f.Load({});
            QVERIFY(f.loaded);
            ticks = std::make_unique<ScriptedTicks>(*f.Jump());
        } else if (event == QLatin1String("click")) {
            f.Click(words[1].toInt());
        } else if (event == QLatin1String("tick")) {
            // A script may tick only while the ball bounces; otherwise window and driver have
            // already parted.
            QVERIFY(f.Jump()->isActive());
            ticks->Tick();
        } else if (event == QLatin1String("start")) {
            f.KeyToForm(Qt::Key_F2);
        } else if (event == QLatin1String("shownext")) {
            f.KeyToForm(Qt::Key_F3);
        } else if (event == QLatin1String("trace")) {
            f.KeyToForm(Qt::Key_F4);
        } else if (event == QLatin1String("sound")) {
            f.KeyToForm(Qt::Key_F5);
        } else if (event == QLatin1String("score")) {
            f.KeyToForm(Qt::Key_F6);
        } else if (event == QLatin1String("close")) {
            f.KeyToForm(Qt::Key_Escape);
            // A close may be refused. Only a hidden window ends the run, and any trace lines left
            // after it then fail the count below.
            closed = f.form->isHidden();
        } else {
            QFAIL(qPrintable(line + QStringLiteral(": an event this test cannot play")));
        }

        const QJsonObject trace = QJsonDocument::fromJson(traces[played].toUtf8()).object();
        // The trace repeats the script line that caused it, so a script and trace out of step are
        // caught here and not as a puzzling difference in the board.
        QCOMPARE(trace[QStringLiteral("event")].toString(), line);
        const QString differences = Compare(f, trace);
        QVERIFY2(differences.isEmpty(), qPrintable(line + QStringLiteral(": ") + differences));
        ++played;
        if (closed) break;
    }
    QCOMPARE(played, traces.size());
    // Draws left over mean the window took fewer than the script supplied, even if everything it
    // showed was right.
    QCOMPARE(f.random.Left(), 0);

    const QString expected = kTraces.filePath(name + QStringLiteral(".winn.expected"));
    if (QFile::exists(expected)) {
        QFile written(f.WinnPath());
        QFile wanted(expected);
        QVERIFY(written.open(QIODevice::ReadOnly) && wanted.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), wanted.readAll());
    }
}

// Returns an empty string when all agrees, and otherwise the list of differences. It does not use
// QCOMPARE itself, since that would leave only this helper and let the test go on.
QString FormMainTraceTest::Compare(WinnersFixture& f, const QJsonObject& trace) {
    Differences d;
    const QJsonArray board = trace[QStringLiteral("board")].toArray();
    for (int q = 0; q < kSquares; ++q) {
        d.Check(QStringLiteral("square %1").arg(q), f.Sprite(q), board[q].toInt());
    }
    const QJsonArray next = trace[QStringLiteral("next")].toArray();
    for (int n = 0; n < 3; ++n) {
        d.Check(QStringLiteral("preview %1").arg(n), f.NextBall(n)->pictureId(), next[n].toInt());
    }
    d.Check(QStringLiteral("caption"), f.form->windowTitle(),
            trace[QStringLiteral("caption")].toString());

    const QJsonObject label = trace[QStringLiteral("label")].toObject();
    QLabel* score = f.ScoreLabel();
    // Looks at the label's own hidden flag, so the result does not depend on whether its parents
    // are shown, as after a close.
    d.Check(QStringLiteral("score shown"), !score->isHidden(),
            label[QStringLiteral("visible")].toBool());
    d.Check(QStringLiteral("score text"), score->text(), label[QStringLiteral("text")].toString());
    d.Check(QStringLiteral("score colour"), score->palette().color(QPalette::WindowText),
            ToQColor(label[QStringLiteral("color")].toInt()));

    const QJsonObject marks = trace[QStringLiteral("marks")].toObject();
    // The first pair sets the element type of the list; the bare braces after it are converted to
    // that type.
    for (const auto& [key, action] : {std::pair{"score", "mnuScore"},
                                      {"shownext", "mnuShownext"},
                                      {"trace", "mnuTrace"},
                                      {"sound", "mnuSound"}}) {
        d.Check(QStringLiteral("%1 mark").arg(QLatin1String(key)),
                f.Action(QLatin1String(action))->isChecked(), marks[QLatin1String(key)].toBool());
    }
    d.Check(QStringLiteral("bounce timer"), f.Jump()->isActive(),
            trace[QStringLiteral("jump")].toBool());

    const QJsonArray list = trace[QStringLiteral("list")].toArray();
    for (int i = 0; i < kWinnerRows; ++i) {
        const QJsonObject row = list[i].toObject();
        // A row is compared as one text with a bar between name and score, such as "Ann|120".
        d.Check(QStringLiteral("row %1").arg(i), f.Row(i),
                row[QStringLiteral("nameText")].toString() + QLatin1Char('|') +
                    row[QStringLiteral("scoreText")].toString());
        const bool red = row[QStringLiteral("red")].toBool();
        // The trace picks which colour to ask about, and the answer must be true; a mismatch
        // therefore reads "window false, trace true" for red and blue alike.
        d.Check(QStringLiteral("row %1 in its colour").arg(i), red ? f.RowRed(i) : f.RowBlue(i),
                true);
    }

    const Calls calls = CallsOf(trace[QStringLiteral("log")].toArray());
    QStringList soundAndClock;
    for (const std::string& entry : f.log) soundAndClock << QString::fromStdString(entry);
    // Joined into one string, such as "stop,play J", so a missing, extra or misplaced call shows
    // as a difference.
    d.Check(QStringLiteral("sounds and pauses"), soundAndClock.join(QLatin1Char(',')),
            calls.soundAndClock.join(QLatin1Char(',')));
    d.Check(QStringLiteral("modal windows"), f.modals.shown.join(QLatin1Char(',')),
            calls.modals.join(QLatin1Char(',')));
    return d.Text();
}

QTEST_MAIN(FormMainTraceTest)
#include "form_main_trace_test.moc"
