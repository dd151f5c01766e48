// Parvelin: distance and similarity correlation on synthetic test shapes.
#include <memory>

#include "window/OpenTableDialog.h"
#include "window/ParvelinApplication.h"
#include "window/uParvelin.h"

int main(int argc, char** argv) {
    parvelin::ParvelinApplication Application(argc, argv);
    // The window holds six sample matrices: too large for the stack.
    const auto Window = std::make_unique<parvelin::TfSimCorr>();
    Window->show();
    // The application object has taken its own options out of argv.
    QStringList Arguments;
    for (int I = 0; I < argc; ++I) Arguments << QString::fromLocal8Bit(argv[I]);
    parvelin::OpenTableDialog::OpenArgument(Arguments, Window.get());
    return Application.exec();
}
