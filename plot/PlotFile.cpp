#include "plot/PlotFile.h"

#include <QBuffer>
#include <QFile>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <vector>

#include "plot/PointLayer.h"
#include "run/OutputTarget.h"

namespace parvelin {
namespace {

std::vector<PointLayer*> PointLayersOf(const QGraphicsScene& Scene) {
    std::vector<PointLayer*> Layers;
    for (QGraphicsItem* Item : Scene.items(Qt::AscendingOrder))
        if (auto* Layer = dynamic_cast<PointLayer*>(Item)) Layers.push_back(Layer);
    return Layers;
}

// Hides the point layers while it lives.
class LayersHidden {
public:
    explicit LayersHidden(std::vector<PointLayer*> Layers) : Layers(std::move(Layers)) {
        for (PointLayer* Layer : this->Layers) Layer->hide();
    }
    ~LayersHidden() {
        for (PointLayer* Layer : Layers) Layer->show();
    }
    LayersHidden(const LayersHidden&) = delete;
    LayersHidden& operator=(const LayersHidden&) = delete;

private:
    std::vector<PointLayer*> Layers;
};

QByteArray Coordinate(double Value) { return QByteArray::number(Value, 'f', 2); }

// One <circle> per point, in scene pixels, which is the drawing's user
// space; painted by the SVG generator each would restate the paint state.
QByteArray DiscElements(const std::vector<PointLayer*>& Layers) {
    QByteArray Elements;
    for (const PointLayer* Layer : Layers) {
        Elements += "<g stroke=\"none\"";
        if (Layer->Opacity() < 1) Elements += " fill-opacity=\"" + Coordinate(Layer->Opacity()) + "\"";
        Elements += ">\n";
        const QByteArray Radius = Coordinate(Layer->Radius());
        for (const Disc& Point : Layer->Discs()) {
            const QPointF At = Layer->mapToScene(Point.Centre);
            Elements += "<circle cx=\"" + Coordinate(At.x()) + "\" cy=\"" + Coordinate(At.y()) + "\" r=\"" + Radius +
                        "\" fill=\"" + QColor(Point.Colour).name().toLatin1() + "\"/>\n";
        }
        Elements += "</g>\n";
    }
    return Elements;
}

// The scene as SVG: the generator draws all but the points, which follow
// on top of it, where the scene draws them too.
QByteArray SvgOf(QGraphicsScene& Scene) {
    const std::vector<PointLayer*> Layers = PointLayersOf(Scene);
    QBuffer Drawing;
    Drawing.open(QIODevice::WriteOnly);
    {
        const LayersHidden Hidden(Layers);
        const QSize Size = Scene.sceneRect().size().toSize();
        QSvgGenerator Svg;
        Svg.setOutputDevice(&Drawing);
        Svg.setSize(Size);
        Svg.setViewBox(QRect(QPoint(0, 0), Size));
        Svg.setTitle(QStringLiteral("Parvelin sample"));
        QPainter Painter(&Svg);
        Painter.setRenderHint(QPainter::Antialiasing);
        Scene.render(&Painter, QRectF(QPointF(0, 0), QSizeF(Size)), Scene.sceneRect());
    }
    QByteArray Bytes = Drawing.buffer();
    Bytes.insert(Bytes.lastIndexOf("</svg>"), DiscElements(Layers));
    return Bytes;
}

}  // namespace

QImage RenderedImage(QGraphicsScene& Scene) {
    QImage Image(Scene.sceneRect().size().toSize(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Scene.render(&Painter, QRectF(Image.rect()), Scene.sceneRect());
    return Image;
}

PlotFile::PlotFile(const QString& Name) : Name(Name) {
    const std::optional<PlotFormat> Named = PlotFormatOf(Name.toStdString());
    if (!Named) Fail(QStringLiteral("a plot is written as .png or .svg"));
    Format = *Named;
    std::string Target;
    try {
        Target = OutputTarget(QFile::encodeName(Name).toStdString());
    } catch (const OutputError& Error) {
        Fail(QString::fromLocal8Bit(Error.what()));
    }
    File = std::make_unique<QSaveFile>(QFile::decodeName(QByteArray::fromStdString(Target)));
    if (!File->open(QIODevice::WriteOnly)) Fail(File->errorString());
}

PlotFile::~PlotFile() = default;

void PlotFile::Write(QGraphicsScene& Scene, const std::function<void()>& BeforeCompleting) {
    // Encoded in memory first, so that a failing disk is reported in the
    // system's words rather than the encoder's.
    QByteArray Bytes;
    if (Format == PlotFormat::Png) {
        QBuffer Encoded(&Bytes);
        Encoded.open(QIODevice::WriteOnly);
        QImageWriter Writer(&Encoded, "png");
        if (!Writer.write(RenderedImage(Scene))) Fail(Writer.errorString());
    } else {
        Bytes = SvgOf(Scene);
    }
    // A buffered write that the disk refuses surfaces at the flush, which
    // the commit would not report.
    if (File->write(Bytes) != Bytes.size() || !File->flush()) Fail(File->errorString());
    BeforeCompleting();
    if (!File->commit()) Fail(File->errorString());
}

void PlotFile::Fail(const QString& Reason) const {
    throw PlotFileError(("cannot write " + Name + ": " + Reason).toStdString());
}

}  // namespace parvelin
