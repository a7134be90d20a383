// One run of the real window on the X server that lost_display.sh started and is about to kill,
// with the real sound writing its files into the folder named by argv[1] and the display watch
// that the program's main sets up. A name is entered by a line of five; "named" on standard
// output says so. Then it plays on until the display goes.
#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/shell/display_loss.h"
#include "app/sound/module_audio.h"
#include "winners_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = QString::fromLocal8Bit(argv[1]);

    ModuleAudio audio({ORBILLO_AUDIO_MODULE, {AudioOutput::Kind::kNone, {}}});
    WinnersFixture f;
    // The usual deal, and the offset draw of the save at the end.
    f.random.Append({OpeningColors({0, 1, 2, 3, 4}), kFirstFiveSquares, NextColors(5, 6, 0),
                     kPreviewInOrder, 0.5f});
    FormMainSetup setup;
    setup.random = &f.random;
    setup.clock = &f.clock;
    setup.sound = &audio.Effects();
    setup.audio = &audio;
    setup.programFolder = folder;
    setup.dataFolder = folder;
    setup.instanceLock = folder;
    f.form = std::make_unique<FormMain>(setup);
    DisplayLossWatch watch([&f] { f.form->EndAtOnce(); });
    if (!f.form->Load()) return 3;

    f.LineBoard({1});
    // Put in whole and confirmed with the OK picture: Qt's Wayland plugin cannot take made-up
    // key presses where the compositor has no keyboard.
    f.modals.Expect([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("UserName"))->setText(QStringLiteral("Zoe"));
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("imgOK")), Qt::LeftButton);
    });
    f.PlayLine(1);
    if (!f.Game().WinnersChanged) return 4;
    std::puts("named");
    std::fflush(stdout);
    return app.exec();
}
