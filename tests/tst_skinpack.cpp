// The build-time skin packer: a bad skin must fail the build with a clear
// message and leave no stream behind.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray GoodManifest = R"({"name": "试验", "author": "test"})";
const QByteArray GoodSheet = "QPushButton[skin=\"true\"] { color: #1e3a2f; }\n";

struct Run
{
    int exitCode = -1;
    QByteArray standardError;
    bool wroteOutput = false;
};

// Runs the packer on the given manifest and sheet, written to files first.
Run pack(const QByteArray &manifest, const QByteArray &sheet)
{
    QTemporaryDir dir;
    const QString manifestPath = dir.filePath(u"manifest.json"_s);
    const QString sheetPath = dir.filePath(u"skin.qss"_s);
    const QString outputPath = dir.filePath(u"skin.skin"_s);
    for (const auto &[path, content] : {std::pair{manifestPath, manifest}, std::pair{sheetPath, sheet}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
    }
    QProcess packer;
    packer.start(QStringLiteral(TIRMUNA_SKINPACK_PATH), {manifestPath, sheetPath, outputPath});
    if (!packer.waitForFinished(60000))
        return {};
    return {packer.exitStatus() == QProcess::NormalExit ? packer.exitCode() : -1,
            packer.readAllStandardError(), QFile::exists(outputPath)};
}

} // namespace

class TestSkinPack final : public QObject
{
    Q_OBJECT

private slots:
    void shippedSkin();
    void goodSkin();
    void badInput_data();
    void badInput();
};

void TestSkinPack::shippedSkin()
{
    QFile manifest(QStringLiteral(TIRMUNA_SKIN_DIR "/manifest.json"));
    QFile sheet(QStringLiteral(TIRMUNA_SKIN_DIR "/celadon.qss"));
    QVERIFY(manifest.open(QIODevice::ReadOnly) && sheet.open(QIODevice::ReadOnly));
    const Run run = pack(manifest.readAll(), sheet.readAll());
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.wroteOutput);
}

void TestSkinPack::goodSkin()
{
    const Run run = pack(GoodManifest, GoodSheet);
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.wroteOutput);
}

void TestSkinPack::badInput_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("message"); // part of what the packer must say

    QTest::newRow("manifest is an array") << R"([{"name": "试验"}])"_ba << GoodSheet << u"must be a JSON object"_s;
    QTest::newRow("manifest is a number") << "7"_ba << GoodSheet << u"manifest.json"_s;
    QTest::newRow("manifest is broken JSON") << R"({"name": )"_ba << GoodSheet << u"manifest.json"_s;
    QTest::newRow("manifest without a name") << R"({"author": "test"})"_ba << GoodSheet << u"\"name\""_s;
    QTest::newRow("empty sheet") << GoodManifest << " \n"_ba << u"empty"_s;
    QTest::newRow("sheet not UTF-8") << GoodManifest << "QWidget { color: red; } /* \xff\xfe */"_ba
                                     << u"not UTF-8"_s;
    QTest::newRow("unparseable sheet") << GoodManifest << "QWidget { color: red; } }"_ba
                                       << u"Could not parse stylesheet"_s;
    QTest::newRow("url( to a file") << GoodManifest << "QWidget { image: url(/etc/hostname); }"_ba
                                    << u"url(/etc/hostname)"_s;
    QTest::newRow("url( to the web") << GoodManifest << "QWidget { image: url('http://example.com/a.png'); }"_ba
                                     << u"url('http://example.com/a.png')"_s;
    QTest::newRow("backslash escape") << GoodManifest << "QWidget { image: \\75rl(/etc/hostname); }"_ba
                                      << u"backslash"_s;
    QTest::newRow("oversize sheet") << GoodManifest << GoodSheet + "/* " + QByteArray(40 * 1024, 'x') + " */\n"
                                    << u"at most 32768"_s;
}

void TestSkinPack::badInput()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QByteArray, sheet);
    QFETCH(QString, message);

    const Run run = pack(manifest, sheet);
    QCOMPARE(run.exitCode, 1);
    const QString said = QString::fromUtf8(run.standardError);
    QVERIFY2(said.startsWith(u"tirmuna-skinpack: "_s) && said.contains(message), qPrintable(said));
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY(!run.wroteOutput);
}

QTEST_GUILESS_MAIN(TestSkinPack)
#include "tst_skinpack.moc"
