// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The build-time skin packer: a bad skin must fail the build with a clear
// message and leave no stream behind, and it refuses exactly what the
// program would refuse at run time.

#include "skinpackage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray shippedSkin()
{
    QFile file(QStringLiteral(TIRMUNA_SKIN_DIR "/celadon.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped skin with one member of one of its objects ("palette/Active",
// "metrics", or "" for the top) set, or removed when the value is undefined.
QByteArray skinWith(const QString &path, const QString &key, const QJsonValue &value)
{
    QJsonObject skin = QJsonDocument::fromJson(shippedSkin()).object();
    const QStringList steps = path.split(u'/', Qt::SkipEmptyParts);
    QList<QJsonObject> objects{skin};
    for (const QString &step : steps)
        objects.append(objects.constLast().value(step).toObject());
    if (value.isUndefined())
        objects.last().remove(key);
    else
        objects.last().insert(key, value);
    for (qsizetype i = steps.size(); i > 0; --i)
        objects[i - 1].insert(steps.at(i - 1), objects.at(i));
    return QJsonDocument(objects.constFirst()).toJson();
}

struct Run
{
    int exitCode = -1;
    QByteArray standardError;
    QByteArray output; // null when none was written
};

// Runs the packer on the given skin, written to a file first.
Run pack(const QByteArray &skin)
{
    QTemporaryDir dir;
    const QString skinPath = dir.filePath(u"skin.json"_s);
    const QString outputPath = dir.filePath(u"skin.skin"_s);
    QFile file(skinPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(skin) != skin.size())
        return {};
    file.close();
    QProcess packer;
    packer.start(QStringLiteral(TIRMUNA_SKINPACK_PATH), {skinPath, outputPath});
    if (!packer.waitForFinished(60000))
        return {};
    QFile output(outputPath);
    return {packer.exitStatus() == QProcess::NormalExit ? packer.exitCode() : -1, packer.readAllStandardError(),
            output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray()};
}

// What the program makes of a skin source, had it been packed as it is.
bool programTakes(const QByteArray &skin)
{
    QJsonObject package = QJsonDocument::fromJson(skin).object();
    package.insert(u"format"_s, SkinPackage::Format);
    const QByteArray unpacked = SkinPackage::unpack(SkinPackage::pack(QJsonDocument(package).toJson()));
    SkinPackage::Skin read;
    return QJsonDocument::fromJson(skin).isObject() && !unpacked.isNull()
           && SkinPackage::read(unpacked, &read).isEmpty();
}

} // namespace

class TestSkinPack final : public QObject
{
    Q_OBJECT

private slots:
    void shippedSkinPacks();
    void badSkin_data();
    void badSkin();
};

void TestSkinPack::shippedSkinPacks()
{
    const Run run = pack(shippedSkin());
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(run.exitCode, 0);
    SkinPackage::Skin skin;
    QCOMPARE(SkinPackage::read(SkinPackage::unpack(run.output), &skin), QString());
    QCOMPARE(skin.name, u"青瓷 Celadon"_s);
    QCOMPARE(skin.metrics.scrollBarExtent, 12);
    QVERIFY(programTakes(shippedSkin()));
}

void TestSkinPack::badSkin_data()
{
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<QString>("message"); // part of what the packer must say

    QTest::newRow("an array") << R"([{"name": "试验"}])"_ba << u"must be a JSON object"_s;
    QTest::newRow("a number") << "7"_ba << u"skin.json"_s;
    QTest::newRow("broken JSON") << R"({"name": )"_ba << u"skin.json"_s;
    QTest::newRow("not UTF-8") << skinWith(u""_s, u"name"_s, u"试验"_s).replace("试验", "\xff\xfe") << u"skin.json"_s;
    QTest::newRow("no name") << skinWith(u""_s, u"name"_s, QJsonValue::Undefined) << u"\"name\""_s;
    QTest::newRow("a blank name") << skinWith(u""_s, u"name"_s, u" "_s) << u"\"name\""_s;
    QTest::newRow("no palette") << skinWith(u""_s, u"palette"_s, QJsonValue::Undefined) << u"\"Active\""_s;
    QTest::newRow("a group missing") << skinWith(u"palette"_s, u"Disabled"_s, QJsonValue::Undefined)
                                     << u"\"Disabled\" needs \"Window\""_s;
    QTest::newRow("an unknown group") << skinWith(u"palette"_s, u"Normal"_s, QJsonObject()) << u"\"Normal\""_s;
    QTest::newRow("a role missing") << skinWith(u"palette/Inactive"_s, u"Highlight"_s, QJsonValue::Undefined)
                                    << u"\"Inactive\" needs \"Highlight\""_s;
    QTest::newRow("an unknown role") << skinWith(u"palette/Active"_s, u"Accent"_s, u"#ffffff"_s)
                                     << u"no role \"Accent\""_s;
    QTest::newRow("a colour by name") << skinWith(u"palette/Active"_s, u"Base"_s, u"white"_s)
                                      << u"\"Base\" as \"#rrggbb\""_s;
    QTest::newRow("a colour with alpha")
        << skinWith(u"palette/Active"_s, u"Base"_s, u"#80ffffff"_s) << u"\"Base\" as \"#rrggbb\""_s;
    QTest::newRow("a colour not hex") << skinWith(u"palette/Active"_s, u"Base"_s, u"#ffffgg"_s)
                                      << u"\"Base\" as \"#rrggbb\""_s;
    QTest::newRow("a colour as a number")
        << skinWith(u"palette/Active"_s, u"Base"_s, 0xffffff) << u"\"Base\" as \"#rrggbb\""_s;
    QTest::newRow("a named colour missing")
        << skinWith(u"colours"_s, u"ring"_s, QJsonValue::Undefined) << u"\"ring\""_s;
    QTest::newRow("an unknown named colour") << skinWith(u"colours"_s, u"glow"_s, u"#ffffff"_s) << u"\"glow\""_s;
    QTest::newRow("a size missing") << skinWith(u"metrics"_s, u"ringWidth"_s, QJsonValue::Undefined)
                                    << u"\"ringWidth\""_s;
    QTest::newRow("a size too large") << skinWith(u"metrics"_s, u"scrollBarExtent"_s, 1000)
                                      << u"\"scrollBarExtent\" as a whole number from 8 to 24"_s;
    QTest::newRow("a size too small") << skinWith(u"metrics"_s, u"ringWidth"_s, 0) << u"\"ringWidth\""_s;
    QTest::newRow("a size not whole") << skinWith(u"metrics"_s, u"ringWidth"_s, 1.5) << u"\"ringWidth\""_s;
    QTest::newRow("a size as text") << skinWith(u"metrics"_s, u"ringWidth"_s, u"2"_s) << u"\"ringWidth\""_s;
    QTest::newRow("an unknown size") << skinWith(u"metrics"_s, u"padding"_s, 3) << u"\"padding\""_s;
    QTest::newRow("oversize") << skinWith(u""_s, u"description"_s, QString(40 * 1024, u'x')) << u"at most 32768"_s;
}

void TestSkinPack::badSkin()
{
    QFETCH(QByteArray, skin);
    QFETCH(QString, message);

    const Run run = pack(skin);
    QCOMPARE(run.exitCode, 1);
    const QString said = QString::fromUtf8(run.standardError);
    QVERIFY2(said.startsWith(u"tirmuna-skinpack: "_s) && said.contains(message), qPrintable(said));
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY(run.output.isNull());
    // The program, given the same skin, would not take it either.
    QVERIFY(!programTakes(skin));
}

QTEST_GUILESS_MAIN(TestSkinPack)
#include "tst_skinpack.moc"
