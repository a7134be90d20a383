// The platform the game asks Qt for, and what counts as the player naming one, as Qt reads the
// environment and the arguments.
#include <QTest>
#include <string>
#include <vector>

#include "app/shell/platform_choice.h"

using namespace orbillo;

// Two table-driven tests, in which each _data slot fills the rows that the slot of the same name
// runs through one at a time. The first gives three flags to PlatformToAskFor and compares its
// answer; the second gives an environment value and an argument list to PlatformNamed. Everything
// goes in as parameters and no application object is made, so the rows need no display.
class PlatformChoiceRulesTest : public QObject {
    Q_OBJECT

private slots:
    void thePlayersChoiceWinsAndXComesFirst_data();
    void thePlayersChoiceWinsAndXComesFirst();
    void aPlatformIsNamedAsQtReadsIt_data();
    void aPlatformIsNamedAsQtReadsIt();
};

void PlatformChoiceRulesTest::thePlayersChoiceWinsAndXComesFirst_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("x");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QString>("asked");
    QTest::newRow("named, both displays there") << true << true << true << "";
    QTest::newRow("named, no display") << true << false << false << "";
    // With nothing named and both displays there, X wins; Wayland is asked for only when X is out
    // of reach.
    QTest::newRow("both displays") << false << true << true << "xcb";
    QTest::newRow("X only") << false << true << false << "xcb";
    QTest::newRow("Wayland only") << false << false << true << "wayland";
    QTest::newRow("no display") << false << false << false << "";
}

void PlatformChoiceRulesTest::thePlayersChoiceWinsAndXComesFirst() {
    QFETCH(bool, named);
    QFETCH(bool, x);
    QFETCH(bool, wayland);
    QFETCH(QString, asked);
    DisplaysAround displays;
    displays.platformNamed = named;
    displays.xReachable = x;
    displays.waylandNamed = wayland;
    QCOMPARE(QString::fromStdString(PlatformToAskFor(displays)), asked);
}

void PlatformChoiceRulesTest::aPlatformIsNamedAsQtReadsIt_data() {
    // A null variable is an unset one.
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("named");
    QTest::newRow("nothing") << QString() << QStringList{} << false;
    QTest::newRow("the variable") << "wayland" << QStringList{} << true;
    QTest::newRow("the variable set empty") << "" << QStringList{} << false;
    QTest::newRow("-platform NAME") << QString() << QStringList{"-platform", "xcb"} << true;
    QTest::newRow("--platform NAME") << QString() << QStringList{"--platform", "wayland"} << true;
    QTest::newRow("among other arguments")
        << QString() << QStringList{"-style", "fusion", "-platform", "xcb", "-reverse"} << true;
    // Here argc is 2 and the option is the last word, so there is no argv[2] to read as its value.
    QTest::newRow("-platform without its value") << QString() << QStringList{"-platform"} << false;
    QTest::newRow("another option that begins alike")
        << QString() << QStringList{"-platformtheme", "gtk3"} << false;
}

void PlatformChoiceRulesTest::aPlatformIsNamedAsQtReadsIt() {
    QFETCH(QString, variable);
    QFETCH(QStringList, arguments);
    QFETCH(bool, named);
    // The program's own name fills argv[0], so "-platform xcb" arrives as argc 3 with the option
    // at index 1.
    std::vector<std::string> words{"orbillo"};
    for (const QString& a : arguments) words.push_back(a.toStdString());
    // Pointers are taken only once words is complete: a later push_back could move the strings and
    // leave them dangling.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    // A null QString also converts to an empty string, so the null test below must look at
    // variable, not at value.
    const std::string value = variable.toStdString();
    QCOMPARE(PlatformNamed(variable.isNull() ? nullptr : value.c_str(),
                           static_cast<int>(argv.size()), argv.data()),
             named);
}

QTEST_APPLESS_MAIN(PlatformChoiceRulesTest)
#include "platform_choice_rules_test.moc"
