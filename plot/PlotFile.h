// Writing the view of a sample to a PNG or SVG file, by the file's
// extension. The file is opened before the work that fills the view, so
// that a path that cannot be written is known before a run starts, and it
// replaces an earlier file only once it is complete. A symbolic link keeps
// naming the file it ends at, which is replaced; a path that is no regular
// file (run/OutputTarget.h) is refused when the file is opened.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "plot/PlotFormat.h"

QT_BEGIN_NAMESPACE
class QGraphicsScene;
class QSaveFile;
QT_END_NAMESPACE

namespace parvelin {

// "cannot write FILE: REASON".
class PlotFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scene at its size, on white.
QImage RenderedImage(QGraphicsScene& Scene);

class PlotFile {
public:
    // Opens Name for writing; a name without ".png" or ".svg" or a path
    // that cannot be written is a PlotFileError.
    explicit PlotFile(const QString& Name);
    ~PlotFile();
    PlotFile(const PlotFile&) = delete;
    PlotFile& operator=(const PlotFile&) = delete;

    // Renders the scene at its size into the file and completes it; a
    // PlotFileError if the file cannot be completed. Once only. An error
    // that BeforeCompleting throws leaves no file behind.
    void Write(QGraphicsScene& Scene, const std::function<void()>& BeforeCompleting = [] {});

private:
    [[noreturn]] void Fail(const QString& Reason) const;

    QString Name;
    PlotFormat Format = PlotFormat::Png;
    std::unique_ptr<QSaveFile> File;
};

}  // namespace parvelin
