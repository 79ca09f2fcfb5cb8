// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Packs a skin (data/skin/*.json: its palette, colours and sizes) into the
// stored skin stream the program carries (see skinpackage.h). The skin is
// read by the routine the program itself uses, so anything the program would
// turn away at run time is refused here, and a bad skin fails the build
// instead of quietly leaving the window unskinned.

#include "skinpackage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int refuse(const QString &message)
{
    std::fprintf(stderr, "tirmuna-skinpack: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tirmuna-skinpack SKIN.json OUTPUT\n");
        return 2;
    }
    const QString &skinPath = args.at(1);
    QFile skinFile(skinPath);
    if (!skinFile.open(QIODevice::ReadOnly))
        return refuse(u"cannot read %1: %2"_s.arg(skinPath, skinFile.errorString()));

    QJsonParseError error;
    const QJsonDocument source = QJsonDocument::fromJson(skinFile.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return refuse(u"%1: %2 at offset %3"_s.arg(skinPath, error.errorString()).arg(error.offset));
    if (!source.isObject())
        return refuse(u"%1: the skin must be a JSON object"_s.arg(skinPath));
    QJsonObject package = source.object();
    package.insert(u"format"_s, SkinPackage::Format);
    const QByteArray json = QJsonDocument(package).toJson(QJsonDocument::Compact);

    SkinPackage::Skin skin;
    if (const QString problem = SkinPackage::read(json, &skin); !problem.isEmpty())
        return refuse(u"%1: %2"_s.arg(skinPath, problem));
    if (json.size() > SkinPackage::MaxSize)
        return refuse(u"the skin packs to %1 bytes; the program accepts at most %2"_s.arg(json.size())
                          .arg(SkinPackage::MaxSize));

    const QByteArray stream = SkinPackage::pack(json);
    // All or nothing: a half-written skin must not look up to date.
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly) || out.write(stream) != stream.size() || !out.commit())
        return refuse(u"cannot write %1: %2"_s.arg(args.at(2), out.errorString()));
    return 0;
}
