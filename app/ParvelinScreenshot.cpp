// Saves a PNG of the main window as it looks after start-up, without a
// display: parvelin_screenshot FILE.png
#include <QtGlobal>
#include <cstdio>
#include <memory>

#include "app/ParvelinApplication.h"
#include "app/uParvelin.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    parvelin::ParvelinApplication Application(argc, argv);
    const auto Window = std::make_unique<parvelin::TfSimCorr>();
    Window->show();
    QApplication::processEvents();
    const QString File = QString::fromLocal8Bit(argv[1]);
    if (!Window->grab().save(File, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
