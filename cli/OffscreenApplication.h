// Qt's application object for rendering a plot in the tool: created only if
// the tool has none yet, on the offscreen platform unless QT_QPA_PLATFORM
// names another, so that no display is needed; Qt's remarks about the
// platform are kept quiet while it lives.
#pragma once

#include <QtGlobal>
#include <memory>
#include <string>

QT_BEGIN_NAMESPACE
class QApplication;
QT_END_NAMESPACE

namespace parvelin {

class OffscreenApplication {
public:
    OffscreenApplication();
    ~OffscreenApplication();
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    QtMessageHandler Previous;
    std::string Program = "parvelin-cli";
    int Argc = 1;
    char* Argv[2] = {Program.data(), nullptr};
    std::unique_ptr<QApplication> Application;
};

}  // namespace parvelin
