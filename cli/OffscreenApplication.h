// Qt's application object for rendering a plot in the tool: created only if
// the tool has none yet, always on the offscreen platform, so that no
// display is needed and a QT_QPA_PLATFORM that a cluster job inherits from a
// desktop (xcb without a display, wayland, a typo) cannot abort the command
// (the command line's -platform outranks the environment); Qt's remarks
// about the platform are kept quiet while it lives.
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
    std::string PlatformOption = "-platform";
    std::string Platform = "offscreen";
    int Argc = 3;
    char* Argv[4] = {Program.data(), PlatformOption.data(), Platform.data(), nullptr};
    std::unique_ptr<QApplication> Application;
};

}  // namespace parvelin
