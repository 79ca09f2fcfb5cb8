// Packs a skin (a manifest and a style sheet) into the stored skin stream
// the program carries (see skinpackage.h). Anything the program would turn
// away at run time is refused here, so a bad skin fails the build instead of
// quietly leaving the window unskinned.

#include "skinpackage.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int refuse(const QString &message)
{
    std::fprintf(stderr, "tirmuna-skinpack: %s\n", qUtf8Printable(message));
    return 1;
}

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tirmuna-skinpack MANIFEST.json SHEET.qss OUTPUT\n");
        return 2;
    }
    // Trying the sheet out takes a widget, so an application, but no display.
    // Qt's own chatter on start-up (runtime directory, fonts) is no news to
    // the build; what the sheet makes Qt say is reported below.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessage);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString &manifestPath = args.at(1);
    const QString &sheetPath = args.at(2);

    QFile manifestFile(manifestPath);
    if (!manifestFile.open(QIODevice::ReadOnly))
        return refuse(u"cannot read %1: %2"_s.arg(manifestPath, manifestFile.errorString()));
    QFile sheetFile(sheetPath);
    if (!sheetFile.open(QIODevice::ReadOnly))
        return refuse(u"cannot read %1: %2"_s.arg(sheetPath, sheetFile.errorString()));

    QJsonParseError error;
    const QJsonDocument manifest = QJsonDocument::fromJson(manifestFile.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return refuse(u"%1: %2 at offset %3"_s.arg(manifestPath, error.errorString()).arg(error.offset));
    if (!manifest.isObject())
        return refuse(u"%1: the manifest must be a JSON object"_s.arg(manifestPath));
    QJsonObject package = manifest.object();
    if (package.value(u"name"_s).toString().trimmed().isEmpty())
        return refuse(u"%1: the manifest needs a \"name\" text"_s.arg(manifestPath));

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString sheet = utf8(sheetFile.readAll());
    if (utf8.hasError())
        return refuse(u"%1: not UTF-8 text"_s.arg(sheetPath));
    if (const QString problem = SkinPackage::sheetProblem(sheet); !problem.isEmpty())
        return refuse(u"%1: %2"_s.arg(sheetPath, problem));

    package.insert(u"format"_s, 1);
    package.insert(u"styleSheet"_s, sheet);
    const QByteArray json = QJsonDocument(package).toJson(QJsonDocument::Compact);
    if (json.size() > SkinPackage::MaxSize)
        return refuse(u"the skin packs to %1 bytes; the program accepts at most %2"_s.arg(json.size())
                          .arg(SkinPackage::MaxSize));

    const QByteArray stream = SkinPackage::pack(json);
    // All or nothing: a half-written skin must not look up to date.
    QSaveFile out(args.at(3));
    if (!out.open(QIODevice::WriteOnly) || out.write(stream) != stream.size() || !out.commit())
        return refuse(u"cannot write %1: %2"_s.arg(args.at(3), out.errorString()));
    return 0;
}
