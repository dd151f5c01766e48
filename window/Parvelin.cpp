// Parvelin: distance and similarity correlation on synthetic test shapes.
#include <memory>

#include "window/ParvelinApplication.h"
#include "window/uParvelin.h"

int main(int argc, char** argv) {
    parvelin::ParvelinApplication Application(argc, argv);
    // The window holds six sample matrices: too large for the stack.
    const auto Window = std::make_unique<parvelin::TfSimCorr>();
    Window->show();
    return Application.exec();
}
