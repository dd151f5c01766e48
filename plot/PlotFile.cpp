#include "plot/PlotFile.h"

#include <QGraphicsScene>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace parvelin {

QImage RenderedImage(QGraphicsScene& Scene) {
    QImage Image(Scene.sceneRect().size().toSize(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Scene.render(&Painter, QRectF(Image.rect()), Scene.sceneRect());
    return Image;
}

PlotFile::PlotFile(const QString& Name) : Name(Name), File(std::make_unique<QSaveFile>(Name)) {
    const std::optional<PlotFormat> Named = PlotFormatOf(Name.toStdString());
    if (!Named) Fail(QStringLiteral("a plot is written as .png or .svg"));
    Format = *Named;
    if (!File->open(QIODevice::WriteOnly)) Fail(File->errorString());
}

PlotFile::~PlotFile() = default;

void PlotFile::Write(QGraphicsScene& Scene) {
    if (Format == PlotFormat::Png) {
        QImageWriter Writer(File.get(), "png");
        if (!Writer.write(RenderedImage(Scene))) Fail(Writer.errorString());
    } else {
        const QSize Size = Scene.sceneRect().size().toSize();
        QSvgGenerator Svg;
        Svg.setOutputDevice(File.get());
        Svg.setSize(Size);
        Svg.setViewBox(QRect(QPoint(0, 0), Size));
        Svg.setTitle(QStringLiteral("Parvelin sample"));
        QPainter Painter(&Svg);
        Painter.setRenderHint(QPainter::Antialiasing);
        Scene.render(&Painter, QRectF(QPointF(0, 0), QSizeF(Size)), Scene.sceneRect());
    }
    if (!File->commit()) Fail(File->errorString());
}

void PlotFile::Fail(const QString& Reason) const {
    throw PlotFileError(("cannot write " + Name + ": " + Reason).toStdString());
}

}  // namespace parvelin
