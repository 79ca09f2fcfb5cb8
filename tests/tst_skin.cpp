// The skin component on real windows: what it skins, what it leaves alone,
// and that a damaged skin stream switches it off without a trace.

#include "application.h"
#include "panelstatusbar.h"
#include "skindata.h"
#include "Unit1.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QByteArray storedStream()
{
    QFile file(TSkinData::storedSkinPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray streamOf(const QByteArray &body)
{
    QByteArray stream(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), stream.data());
    return stream + body;
}

// A stream of a package that is fine but for its style sheet.
QByteArray streamWithSheet(const QString &sheet)
{
    const QJsonObject package{{u"format"_s, 1}, {u"name"_s, u"试验"_s}, {u"styleSheet"_s, sheet}};
    return streamOf(qCompress(QJsonDocument(package).toJson()));
}

// body with the unpacked size its first four bytes declare set to size.
QByteArray declaring(QByteArray body, quint32 size)
{
    qToBigEndian<quint32>(size, body.data());
    return body;
}

// Everything Qt says while a test runs, kept instead of printed, but for the
// offscreen platform's note on every window shown.
struct MessageCatcher
{
    static inline QStringList *messages = nullptr;
    QStringList caught;
    QtMessageHandler previous;

    MessageCatcher()
    {
        messages = &caught;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            if (!message.contains(u"propagateSizeHints"_s))
                messages->append(message);
        });
    }
    ~MessageCatcher()
    {
        qInstallMessageHandler(previous);
        messages = nullptr;
    }
};

// A window with one control of each kind the fixture needs; list and button
// carry a tag when asked.
struct Fixture
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton *button = new QPushButton(u"按钮"_s);
    QPushButton *taggedButton = new QPushButton(u"原样"_s);
    QListWidget *taggedList = new QListWidget;
    QLabel *label = new QLabel(u"标签"_s);

    Fixture()
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(button);
        layout->addWidget(taggedButton);
        layout->addWidget(taggedList);
        layout->addWidget(label);
        taggedButton->setProperty("Tag", 99);
        taggedList->setProperty("Tag", 99);
        for (int i = 0; i < 100; ++i)
            taggedList->addItem(QString::number(i));
    }

    void show()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
};

} // namespace

class TestSkin final : public QObject
{
    Q_OBJECT

private slots:
    void shippedSettings();
    void mainWindowControls();
    void drawnInTheSkin();
    void damagedStream_data();
    void damagedStream();
    void imagesFromResources_data();
    void imagesFromResources();
    void otherWindowsAndMessageBoxes();
    void onlyThisForm();
    void disableTag();
    void taggedWindowIsLeftAlone();
};

void TestSkin::shippedSettings()
{
    QWidget owner;
    TSkinData skin(&owner);
    QVERIFY(skin.Active());
    QVERIFY(!skin.skinName().isEmpty());
    QCOMPARE(skin.SkinFormtype(), TSkinData::sfMainform);
    QCOMPARE(skin.DisableTag(), 99);
    QVERIFY(skin.skinControls().testFlags(TSkinData::xcButton | TSkinData::xcCombo | TSkinData::xcEdit
                                          | TSkinData::xcGroupBox | TSkinData::xcStatusBar | TSkinData::xcTab
                                          | TSkinData::xcScrollbar | TSkinData::xcSystemMenu));
    QVERIFY(!skin.skinControls().testAnyFlags(TSkinData::xcMenuItem | TSkinData::xcFastReport));
    QCOMPARE(skin.Options(), TSkinData::SkinOptions(TSkinData::xoPreview | TSkinData::xoToolbarBK
                                                    | TSkinData::xoCaptionButtonHint));
}

void TestSkin::mainWindowControls()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.SkinData1->objectName(), u"SkinData1"_s);
    QCOMPARE(form.SkinData1->parent(), &form);
    QVERIFY(TSkinData::isSkinned(&form));

    const QList<QWidget *> skinned = {
        form.Button1, form.Button2, form.Button4, form.Button_Search, form.ComboBox1, form.Edit_SoftVer,
        form.GroupBox1, form.GroupBox2, form.PageControl1, form.PageControl1->tabBar(), form.StatusBar1,
        form.ListBox1->verticalScrollBar(), form.Memo_Info->verticalScrollBar(),
        form.Memo_DB->verticalScrollBar(), form.Memo_DB->horizontalScrollBar(),
    };
    for (QWidget *control : skinned)
        QVERIFY2(TSkinData::isSkinned(control), qPrintable(control->objectName()));
    // The lists and text panes themselves, and labels, are not among the kinds.
    for (QWidget *control : QList<QWidget *>{form.ListBox1, form.Memo_Info, form.Label2})
        QVERIFY2(!TSkinData::isSkinned(control), qPrintable(control->objectName()));
}

void TestSkin::drawnInTheSkin()
{
    // The window's own background carries the skin's colour; without the skin
    // it is the desktop's button face.
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage skinned = form.grab().toImage();
    const QColor skinnedFace = skinned.pixelColor(4, 470);

    QWidget plain;
    plain.setFixedSize(50, 50);
    plain.setProperty("Tag", 99);
    plain.setBackgroundRole(QPalette::Button);
    plain.setAutoFillBackground(true);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const QColor systemFace = plain.grab().toImage().pixelColor(4, 4);
    QVERIFY2(skinnedFace != systemFace, qPrintable(skinnedFace.name()));
    QCOMPARE(skinnedFace.name(), u"#eef3ee"_s);
}

void TestSkin::damagedStream_data()
{
    QTest::addColumn<QByteArray>("stream");
    const QByteArray stored = storedStream();
    QVERIFY(stored.size() > 4);

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("shorter than its count") << stored.left(3);
    QTest::newRow("truncated") << stored.left(stored.size() / 2);
    QTest::newRow("count too large") << stored + "x";
    QByteArray flipped = stored;
    for (qsizetype i = 8; i < flipped.size(); i += 7)
        flipped[i] = char(flipped.at(i) ^ 0x5a);
    QTest::newRow("corrupted body") << flipped;
    QTest::newRow("not compressed") << streamOf("{\"format\":1,\"styleSheet\":\"x\"}");
    QTest::newRow("not a skin package") << streamOf(qCompress("just text"));
    QTest::newRow("package without a style sheet")
        << streamOf(qCompress(QJsonDocument(QJsonObject{{u"format"_s, 1}}).toJson()));

    // Sheets Qt cannot parse, or that would make it read files at run time.
    QTest::newRow("unparseable sheet") << streamWithSheet(u"QWidget[skin=\"true\" { color: red; }"_s);
    QTest::newRow("unbalanced sheet") << streamWithSheet(u"QWidget { color: red; } }"_s);
    QTest::newRow("url( to a file path") << streamWithSheet(u"QPushButton { image: url(/etc/hostname); }"_s);
    QTest::newRow("url( to a relative file") << streamWithSheet(u"QWidget { border-image: url(\"skin.png\"); }"_s);
    QTest::newRow("URL( to a file URL") << streamWithSheet(u"QWidget { border-image: URL(file:///etc/hostname); }"_s);
    QTest::newRow("url( spelt with an escape") << streamWithSheet(u"QWidget { image: \\75rl(/etc/hostname); }"_s);

    // Sizes: a package far larger than any skin, declared or not.
    const QByteArray big = qCompress(QJsonDocument(QJsonObject{
        {u"format"_s, 1}, {u"name"_s, u"大"_s},
        {u"styleSheet"_s, u"QWidget { color: red; }\n/* "_s + QString(8 << 20, u'x') + u" */"_s}}).toJson());
    QTest::newRow("package over the limit") << streamOf(big);
    QTest::newRow("package over the limit, declared small") << streamOf(declaring(big, 1000));
    const QByteArray small = streamWithSheet(u"QWidget { color: red; }"_s).sliced(4);
    QTest::newRow("declared size over the limit") << streamOf(declaring(small, 1u << 30));
}

void TestSkin::damagedStream()
{
    QFETCH(QByteArray, stream);
    Fixture fixture;
    {
        // Off without a word, not even on stderr, and before anything is drawn.
        MessageCatcher catcher;
        TSkinData skin(fixture.window.get(), stream);
        QVERIFY(!skin.Active());
        fixture.show();
        fixture.window->grab();
        QVERIFY2(catcher.caught.isEmpty(), qPrintable(catcher.caught.join(u'\n')));
    }
    QVERIFY(!TSkinData::isSkinned(fixture.window.get()));
    QVERIFY(!TSkinData::isSkinned(fixture.button));
    QVERIFY(fixture.window->styleSheet().isEmpty());

    // Everything keeps working.
    int clicks = 0;
    QObject::connect(fixture.button, &QPushButton::clicked, fixture.window.get(), [&clicks] { ++clicks; });
    QTest::mouseClick(fixture.button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestSkin::imagesFromResources_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow(":/") << u"QPushButton[skin=\"true\"] { image: url(:/icons/tirmuna-16.png); }"_s;
    QTest::newRow("qrc:/, quoted, spaced") << u"QWidget { border-image: url( \"qrc:/icons/tirmuna-16.png\" ); }"_s;
    QTest::newRow("URL( in capitals") << u"QWidget { border-image: URL(':/icons/tirmuna-16.png'); }"_s;
    QTest::newRow("declarations only") << u"color: #1e3a2f;"_s;
}

// The limits turn away only what they are for: the program's own images and
// anything Qt parses still make a skin.
void TestSkin::imagesFromResources()
{
    QFETCH(QString, sheet);
    Fixture fixture;
    MessageCatcher catcher;
    TSkinData skin(fixture.window.get(), streamWithSheet(sheet));
    QVERIFY(skin.Active());
    fixture.show();
    fixture.window->grab();
    QVERIFY(TSkinData::isSkinned(fixture.button));
    QVERIFY(fixture.window->styleSheet().contains(sheet));
    QVERIFY2(catcher.caught.isEmpty(), qPrintable(catcher.caught.join(u'\n')));
}

void TestSkin::otherWindowsAndMessageBoxes()
{
    Fixture owner;
    TSkinData skin(owner.window.get());
    owner.show();

    Fixture other;
    other.show();
    QVERIFY(TSkinData::isSkinned(other.window.get()));
    QVERIFY(TSkinData::isSkinned(other.button));

    // The error box of a handler that throws is skinned too, OK button included.
    bool boxSkinned = false;
    bool okSkinned = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxSkinned = TSkinData::isSkinned(box);
        okSkinned = box->button(QMessageBox::Ok) && TSkinData::isSkinned(box->button(QMessageBox::Ok));
        box->accept();
    });
    runHandler([] { throw std::runtime_error("skinned error box"); });
    QVERIFY(boxSkinned);
    QVERIFY(okSkinned);
}

void TestSkin::onlyThisForm()
{
    Fixture owner;
    TSkinData skin(owner.window.get(), QByteArray(), TSkinData::sfOnlyThisForm);
    owner.show();
    Fixture other;
    other.show();
    QVERIFY(TSkinData::isSkinned(owner.window.get()));
    QVERIFY(!TSkinData::isSkinned(other.window.get()));
}

void TestSkin::disableTag()
{
    Fixture fixture;
    TSkinData skin(fixture.window.get());
    fixture.show();
    QVERIFY(TSkinData::isSkinned(fixture.button));
    QVERIFY(!TSkinData::isSkinned(fixture.taggedButton));
    // A tagged list keeps its scroll bars in the desktop's look as well.
    QVERIFY(!TSkinData::isSkinned(fixture.taggedList->verticalScrollBar()));
}

void TestSkin::taggedWindowIsLeftAlone()
{
    Fixture owner;
    TSkinData skin(owner.window.get());
    owner.show();

    Fixture tagged;
    tagged.window->setProperty("Tag", 99);
    tagged.show();
    QVERIFY(!TSkinData::isSkinned(tagged.window.get()));
    QVERIFY(!TSkinData::isSkinned(tagged.button));
    QVERIFY(tagged.window->styleSheet().isEmpty());
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestSkin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skin.moc"
