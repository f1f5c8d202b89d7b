// Draws the logo (an SVG file) into a square PNG icon of the given size.
//
//   zumli-icon-render LOGO.svg SIZE OUT.png
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

// Renders the image named by the first argument into a SIZE×SIZE PNG at the third argument's path,
// exiting with 2 on bad usage and 1 on read or write failure.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    // Needs exactly three arguments, otherwise ok stays false; sizes outside 8–2048 (e.g. 4096)
    // also print usage.
    const int size = args.size() == 4 ? args[2].toInt(&ok) : 0;
    if (!ok || size < 8 || size > 2048) {
        QTextStream(stderr) << "usage: zumli-icon-render LOGO.svg SIZE OUT.png\n";
        return 2;
    }
    QImageReader reader(args[1]);
    // Set before read, so the reader produces the image directly at the square size.
    reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (image.isNull()) {
        QTextStream(stderr) << "zumli-icon-render: cannot read " << args[1] << ": " << reader.errorString()
                            << '\n';
        return 1;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Creates missing output folders; if this fails, the save below reports it.
    QDir().mkpath(QFileInfo(args[3]).absolutePath());
    if (!image.save(args[3], "PNG")) {
        QTextStream(stderr) << "zumli-icon-render: cannot write " << args[3] << '\n';
        return 1;
    }
    return 0;
}
