// Packs a skin (a manifest and a style sheet) into the stored skin stream
// the program carries: a 32-bit little-endian byte count followed by that
// many bytes of compressed package.

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tirmuna-skinpack MANIFEST.json SHEET.qss OUTPUT\n");
        return 2;
    }

    QFile manifestFile(args.at(1));
    QFile sheetFile(args.at(2));
    if (!manifestFile.open(QIODevice::ReadOnly) || !sheetFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tirmuna-skinpack: cannot read the skin sources\n");
        return 1;
    }
    QJsonParseError error;
    QJsonObject package = QJsonDocument::fromJson(manifestFile.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "tirmuna-skinpack: %s\n", qPrintable(error.errorString()));
        return 1;
    }
    package.insert(QStringLiteral("format"), 1);
    package.insert(QStringLiteral("styleSheet"), QString::fromUtf8(sheetFile.readAll()));

    const QByteArray body = qCompress(QJsonDocument(package).toJson(QJsonDocument::Compact), 9);
    QByteArray stream(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), stream.data());
    stream += body;

    QFile out(args.at(3));
    if (!out.open(QIODevice::WriteOnly) || out.write(stream) != stream.size()) {
        std::fprintf(stderr, "tirmuna-skinpack: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
