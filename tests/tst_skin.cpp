// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The skin component on real windows: what it skins, what it leaves alone,
// and that a damaged skin stream switches it off without a trace.

#include "activation.h"
#include "application.h"
#include "panelstatusbar.h"
#include "skincomponent.h"
#include "skinpackage.h"
#include "skinstyle.h"
#include "mainwindow.h"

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
#include <QStyleFactory>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// An unreadable skin file gives an empty array; damagedStream_data checks for that before it
// builds its rows.
QByteArray storedStream()
{
    QFile file(SkinComponent::storedSkinPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the body's size in front as four little-endian bytes: a body of 300 bytes, 0x012C, gets the
// prefix 2C 01 00 00. The count is right whatever the body holds, so a row built with it tests the
// body and not the count.
QByteArray streamOf(const QByteArray &body)
{
    QByteArray stream(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), stream.data());
    return stream + body;
}

// The shipped skin's package as JSON, to change one thing in.
QJsonObject shippedPackage()
{
    return QJsonDocument::fromJson(SkinPackage::unpack(storedStream())).object();
}

// A stream of the shipped package with one member of one of its objects
// ("palette/Active", "metrics", or "" for the top) set, or removed when the
// value is undefined.
QByteArray streamWith(const QString &path, const QString &key, const QJsonValue &value)
{
    // An empty path gives no steps, because empty parts are skipped, so the change then lands in
    // the package's top object.
    QJsonObject package = shippedPackage();
    const QStringList steps = path.split(u'/', Qt::SkipEmptyParts);
    // A std::function, since a lambda cannot otherwise call itself. For "palette/Active" and
    // "Base" it goes down through palette and Active, sets Base when step reaches 2, and stores
    // Active and then palette on the way back.
    std::function<void(QJsonObject &, qsizetype)> change = [&](QJsonObject &object, qsizetype step) {
        if (step == steps.size()) {
            if (value.isUndefined())
                object.remove(key);
            else
                object.insert(key, value);
            return;
        }
        // toObject returns a copy, so without the insert after the recursive call the change would
        // be lost.
        QJsonObject inner = object.value(steps.at(step)).toObject();
        change(inner, step + 1);
        object.insert(steps.at(step), inner);
    };
    change(package, 0);
    // Packed by the program's own code, so the one changed member is all that sets the stream
    // apart from a good one.
    return SkinPackage::pack(QJsonDocument(package).toJson());
}

// WCAG's contrast ratio of two opaque colours.
double contrastRatio(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel is made linear from its sRGB value, then weighted, with
    // green counting most.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21, and two equal colours give 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// body with the unpacked size its first four bytes declare set to size.
QByteArray declaring(QByteArray body, quint32 size)
{
    // qCompress puts this size in front in big-endian order, unlike the little-endian count that
    // streamOf adds. The body needs at least four bytes; it is taken by value, so the caller's
    // array keeps its own size.
    qToBigEndian<quint32>(size, body.data());
    return body;
}

// Everything Qt says while a test runs, kept instead of printed, but for the
// offscreen platform's note on every window shown.
struct MessageCatcher
{
    // A message handler is a plain function pointer and can capture nothing, so it reaches the
    // list through this static pointer. Only one catcher may therefore be alive at a time.
    static inline QStringList *messages = nullptr;
    QStringList caught;
    QtMessageHandler previous;

    MessageCatcher()
    {
        // Set before the handler goes in, and cleared in the destructor only after the old handler
        // is back, so the handler does not meet a null pointer.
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
    // The layout hands the controls to this window, which deletes them. The raw pointers below are
    // valid only as long as it lives.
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
        // 99 is the shipped skin's disableTag, which shippedSettings checks. Were that value to
        // change, these controls would no longer be exempt and the tests of tagged controls would
        // fail.
        taggedButton->setProperty("Tag", 99);
        taggedList->setProperty("Tag", 99);
        for (int i = 0; i < 100; ++i)
            taggedList->addItem(QString::number(i));
    }

    // Waits for exposure and then for activation, so that grabs and clicks meet a window that is
    // really up. A check that fails here marks the test as failed but returns only from show, so
    // the calling test goes on.
    void show()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(activateForTest(window.get()));
    }
};

} // namespace

// The skin normally changes the style and palette of the whole application, so each test keeps its
// component in a scope and lets it go before the next test starts. Owners are declared ahead of
// their components and so outlive them.
class TestSkin final : public QObject
{
    Q_OBJECT

private slots:
    void shippedSettings();
    void mainWindowControls();
    void drawnInTheSkin();
    void sameUnderAnyDesktopPalette();
    void focusRings();
    void contrast_data();
    void contrast();
    void damagedStream_data();
    void damagedStream();
    void otherWindowsAndMessageBoxes();
    void onlyThisForm();
    void disableTag();
    void taggedWindowIsLeftAlone();
    void desktopLookComesBack_data();
    void desktopLookComesBack();
};

void TestSkin::shippedSettings()
{
    QWidget owner;
    SkinComponent skin(&owner);
    QVERIFY(skin.isActive());
    QVERIFY(!skin.skinName().isEmpty());
    QCOMPARE(skin.skinFormType(), SkinComponent::sfMainform);
    QCOMPARE(skin.disableTag(), 99);
    // testFlags asks for all of these flags at once, while the negated testAnyFlags below fails if
    // even one of its two is set.
    QVERIFY(skin.skinControls().testFlags(SkinComponent::xcButton | SkinComponent::xcCombo | SkinComponent::xcEdit
                                          | SkinComponent::xcGroupBox | SkinComponent::xcStatusBar
                                          | SkinComponent::xcTab | SkinComponent::xcScrollbar
                                          | SkinComponent::xcSystemMenu));
    QVERIFY(!skin.skinControls().testAnyFlags(SkinComponent::xcMenuItem | SkinComponent::xcFastReport));
    // Compared for equality, so an option too many fails as well as one too few.
    QCOMPARE(skin.options(), SkinComponent::SkinOptions(SkinComponent::xoPreview | SkinComponent::xoToolbarBK
                                                        | SkinComponent::xoCaptionButtonHint));
}

void TestSkin::mainWindowControls()
{
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.findChild<SkinComponent *>(u"skinComponent"_s)->objectName(), u"skinComponent"_s);
    QCOMPARE(form.findChild<SkinComponent *>(u"skinComponent"_s)->parent(), &form);
    // The skin is the application's: every control, and windows yet to come.
    QVERIFY(SkinComponent::isSkinned(&form));
    // findChildren goes down through all levels, so the inner parts of controls, such as viewports
    // and scroll bars, must be skinned too.
    for (QWidget *control : form.findChildren<QWidget *>())
        QVERIFY2(SkinComponent::isSkinned(control), qPrintable(control->objectName()));
    QCOMPARE(QApplication::palette(), form.findChild<SkinComponent *>(u"skinComponent"_s)->skin().palette);
}

void TestSkin::drawnInTheSkin()
{
    // The window's face carries the skin's colour; without the skin it is
    // the desktop's button face.
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage skinned = form.grab().toImage();
    // A fixed point of the window's layout that must show bare face, just as (100, 500) below must
    // hit the status band clear of its text. Moving controls there means choosing new points.
    const QColor skinnedFace = skinned.pixelColor(4, 470);

    QWidget plain;
    plain.setFixedSize(50, 50);
    // The form's skin is on the whole application at this moment. The tag keeps this window out of
    // it, so its Button colour is the desktop's.
    plain.setProperty("Tag", 99);
    plain.setBackgroundRole(QPalette::Button);
    plain.setAutoFillBackground(true);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const QColor systemFace = plain.grab().toImage().pixelColor(4, 4);
    // If the desktop's face happened to be the skin's colour, the comparison after this one would
    // prove nothing, so the difference is checked first.
    QVERIFY2(skinnedFace != systemFace, qPrintable(skinnedFace.name()));
    QCOMPARE(skinnedFace,
             form.findChild<SkinComponent *>(u"skinComponent"_s)->skin().palette.color(QPalette::Button));
    // The status bar's band, in its own colour.
    QCOMPARE(skinned.pixelColor(100, 500),
             form.findChild<SkinComponent *>(u"skinComponent"_s)->skin().colours.statusFace);
}

// The skin owns every colour it shows: a dark desktop changes nothing.
void TestSkin::sameUnderAnyDesktopPalette()
{
    // The form and its skin are gone when the lambda returns, before the desktop's look is
    // touched. A null image reports a window that was never exposed, since QVERIFY cannot return
    // from a lambda that gives a value.
    const QImage light = [] {
        MainWindow form;
        form.show();
        return QTest::qWaitForWindowExposed(&form) ? form.grab().toImage() : QImage();
    }();
    QVERIFY(!light.isNull());

    // Kept by name and not by pointer, because QApplication owns its style and may delete it when
    // another is set.
    const QString desktopStyle = QApplication::style()->name();
    const QPalette desktopPalette = QApplication::palette();
    QPalette dark(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
    // Each group is set by itself, so inactive and disabled controls would show the dark desktop
    // too if the skin took any of these colours from it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Text, Qt::white);
        dark.setColor(group, QPalette::ButtonText, Qt::white);
        dark.setColor(group, QPalette::Base, QColor(0x18, 0x18, 0x18));
        dark.setColor(group, QPalette::Highlight, QColor(0x30, 0x8e, 0xc8));
    }
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(dark);
    const QImage underDark = [] {
        MainWindow form;
        form.show();
        return QTest::qWaitForWindowExposed(&form) ? form.grab().toImage() : QImage();
    }();
    // Put back before the comparison: a failing QCOMPARE returns at once and would leave the dark
    // desktop to the tests that follow.
    QApplication::setStyle(desktopStyle);
    QApplication::setPalette(desktopPalette);
    QCOMPARE(underDark, light);
}

// The pair list and the result pane show the keyboard focus with a ring
// around them in the skin's ring colour, reached with Tab as a user would.
void TestSkin::focusRings()
{
    MainWindow form;
    form.show();
    QVERIFY(activateForTest(&form));
    const QColor ring = form.findChild<SkinComponent *>(u"skinComponent"_s)->skin().colours.ring;
    // Takes the pixel at the control's left edge, half-way down, in the form's coordinates: a
    // control 160 high at (10, 40) is read at (10, 120). Form points and image pixels agree only
    // at a device pixel ratio of 1.
    const auto frameColour = [&form](QWidget *control) {
        const QPoint left = control->mapTo(&form, QPoint(0, control->height() / 2));
        return form.grab().toImage().pixelColor(left);
    };
    // No ring yet, so the ring found later comes from the focus and is not just the frame's usual
    // colour.
    QVERIFY(frameColour(form.findChild<QListWidget *>(u"pairList"_s)) != ring);
    // The focus starts on the exit button, so three Tabs lead over the update button and the tab
    // bar to the pair list.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.findChild<QListWidget *>(u"pairList"_s));
    QCOMPARE(frameColour(form.findChild<QListWidget *>(u"pairList"_s)), ring);
    QVERIFY(frameColour(form.findChild<QPlainTextEdit *>(u"resultPane"_s)) != ring);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.findChild<QPlainTextEdit *>(u"resultPane"_s));
    QCOMPARE(frameColour(form.findChild<QPlainTextEdit *>(u"resultPane"_s)), ring);
    // The ring moves with the focus: the list must lose it when the pane gains it.
    QVERIFY(frameColour(form.findChild<QListWidget *>(u"pairList"_s)) != ring);
}

void TestSkin::contrast_data()
{
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("least"); // 4.5:1 for text, 3:1 for focus rings

    // The component is needed only while the rows are built. p and c refer into it, but each row
    // stores copies of its colours.
    QWidget owner;
    SkinComponent skin(&owner);
    QVERIFY(skin.isActive());
    const QPalette &p = skin.skin().palette;
    const SkinPackage::Colours &c = skin.skin().colours;
    // Ten pairs in each of three groups and nine single rows after them make 39. Disabled text is
    // held to the same 4.5 as active text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QByteArray g = group == QPalette::Active     ? "active"
                             : group == QPalette::Inactive ? "inactive"
                                                           : "disabled";
        const auto row = [&](const char *name, QPalette::ColorRole fg, QPalette::ColorRole bg) {
            QTest::newRow(QByteArray(g + ": " + name).constData()) << p.color(group, fg) << p.color(group, bg) << 4.5;
        };
        row("window text", QPalette::WindowText, QPalette::Window);
        row("text on the face", QPalette::WindowText, QPalette::Button);
        row("text on a group box", QPalette::WindowText, QPalette::AlternateBase);
        row("list and pane text", QPalette::Text, QPalette::Base);
        row("placeholder", QPalette::PlaceholderText, QPalette::Base);
        // Buttons are judged against the colour at their top and at their bottom, so neither end
        // may come too close to the text.
        row("button text, top", QPalette::ButtonText, QPalette::Light);
        row("button text, bottom", QPalette::ButtonText, QPalette::Midlight);
        row("selection", QPalette::HighlightedText, QPalette::Highlight);
        row("link", QPalette::Link, QPalette::Base);
        row("tooltip", QPalette::ToolTipText, QPalette::ToolTipBase);
    }
    QTest::newRow("default button text, top") << c.defaultText << c.defaultTop << 4.5;
    QTest::newRow("default button text, bottom") << c.defaultText << c.defaultBottom << 4.5;
    // Without a group, QPalette::color uses the palette's current group, which is Active unless it
    // has been changed.
    QTest::newRow("pressed button text") << p.color(QPalette::ButtonText) << c.pressed << 4.5;
    QTest::newRow("current tab") << p.color(QPalette::HighlightedText) << p.color(QPalette::Highlight) << 4.5;
    QTest::newRow("status line") << c.statusText << c.statusFace << 4.5;
    QTest::newRow("ring on the list and pane") << c.ring << p.color(QPalette::Base) << 3.0;
    QTest::newRow("ring on the window") << c.ring << p.color(QPalette::Button) << 3.0;
    QTest::newRow("ring on a group box") << c.ring << p.color(QPalette::AlternateBase) << 3.0;
    QTest::newRow("focus on a selected row")
        << p.color(QPalette::HighlightedText) << p.color(QPalette::Highlight) << 3.0;
}

void TestSkin::contrast()
{
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(double, least);
    // The unrounded ratio is what counts, so 4.496 fails against 4.5 although the message prints
    // it as 4.50.
    const double ratio = contrastRatio(foreground, background);
    QVERIFY2(ratio >= least,
             qPrintable(u"%1 on %2: %3:1"_s.arg(foreground.name(), background.name()).arg(ratio, 0, 'f', 2)));
}

void TestSkin::damagedStream_data()
{
    QTest::addColumn<QByteArray>("stream");
    const QByteArray stored = storedStream();
    // Without a real stream the rows below would all be cut from nothing, and would be refused for
    // that and not for the damage they name.
    QVERIFY(stored.size() > 4);

    QTest::newRow("empty") << QByteArray("");
    // Three bytes cannot even hold the four-byte count.
    QTest::newRow("shorter than its count") << stored.left(3);
    // The count is kept whole and now promises more bytes than follow it.
    QTest::newRow("truncated") << stored.left(stored.size() / 2);
    QTest::newRow("bytes after the counted stream") << stored + "x";
    // Counted, but after the end of the compressed data.
    QTest::newRow("bytes after the compressed data") << streamOf(stored.sliced(4) + "x");
    // The outer count covers both packages, so only a check for where the compressed data ends can
    // tell that something follows the first.
    QTest::newRow("a second package after the first") << streamOf(stored.sliced(4) + stored.sliced(4));
    QByteArray flipped = stored;
    // Bytes 0 to 3 are the count and 4 to 7 the declared size. Starting at 8 leaves both right and
    // damages only the compressed data, at 8, 15, 22 and so on. XOR with a value other than zero
    // changes every byte it touches.
    for (qsizetype i = 8; i < flipped.size(); i += 7)
        flipped[i] = char(flipped.at(i) ^ 0x5a);
    QTest::newRow("corrupted body") << flipped;
    // The count is right, but plain JSON stands where compressed data should be. The next row is
    // the reverse: it decompresses well, but to something that is no JSON.
    QTest::newRow("not compressed") << streamOf(QJsonDocument(shippedPackage()).toJson());
    QTest::newRow("not a skin package") << streamOf(qCompress("just text"));

    // Packages that are fine but for one thing.
    QTest::newRow("an older format") << streamWith(u""_s, u"format"_s, 1);
    QTest::newRow("no palette") << streamWith(u""_s, u"palette"_s, QJsonValue::Undefined);
    QTest::newRow("a group missing") << streamWith(u"palette"_s, u"Disabled"_s, QJsonValue::Undefined);
    QTest::newRow("a role missing") << streamWith(u"palette/Inactive"_s, u"Highlight"_s, QJsonValue::Undefined);
    // QColor itself would accept this name, so the reader has to insist on its own notation for
    // colours.
    QTest::newRow("a colour by name") << streamWith(u"palette/Active"_s, u"Base"_s, u"white"_s);
    QTest::newRow("a colour with alpha") << streamWith(u"palette/Active"_s, u"Base"_s, u"#80ffffff"_s);
    // A key too many must be refused just like one that is missing, not passed over.
    QTest::newRow("an unknown role") << streamWith(u"palette/Active"_s, u"Accent"_s, u"#ffffff"_s);
    QTest::newRow("a named colour missing") << streamWith(u"colours"_s, u"ring"_s, QJsonValue::Undefined);
    QTest::newRow("a size out of bounds") << streamWith(u"metrics"_s, u"scrollBarExtent"_s, 1000);
    // 1.5 is a valid JSON number, so a reader that merely converted it to an integer would let it
    // through.
    QTest::newRow("a size not whole") << streamWith(u"metrics"_s, u"ringWidth"_s, 1.5);

    // Sizes: a package far larger than any skin, declared or not.
    QJsonObject huge = shippedPackage();
    // 8 << 20 is 8,388,608 characters. Being all alike they compress to very little, so the size
    // of the stream itself gives no warning.
    huge.insert(u"description"_s, QString(8 << 20, u'x'));
    const QByteArray big = qCompress(QJsonDocument(huge).toJson());
    QTest::newRow("package over the limit") << streamOf(big);
    // Declares 1000 bytes but holds more than eight million, so a limit held only against the
    // declared size would not stop it.
    QTest::newRow("package over the limit, declared small") << streamOf(declaring(big, 1000));
    const QByteArray small = storedStream().sliced(4);
    // The other way round: a normal package that claims 1 GiB, to be refused for the claim alone.
    QTest::newRow("declared size over the limit") << streamOf(declaring(small, 1u << 30));
}

void TestSkin::damagedStream()
{
    QFETCH(QByteArray, stream);
    // Kept as a pointer, so the comparison below shows that the very same style object is still in
    // place, not just one of the same name.
    QStyle *desktopStyle = QApplication::style();
    Fixture fixture;
    {
        // Off without a word, not even on stderr, and before anything is drawn.
        MessageCatcher catcher;
        // The catcher is already installed here and outlives the component, so messages from
        // building it and from taking it down are both kept away from the output.
        SkinComponent skin(fixture.window.get(), stream);
        QVERIFY(!skin.isActive());
        fixture.show();
        fixture.window->grab();
        QVERIFY2(catcher.caught.isEmpty(), qPrintable(catcher.caught.join(u'\n')));
        QCOMPARE(QApplication::style(), desktopStyle);
    }
    // Asked again after the component has gone, so its destructor must not leave a mark on the
    // window either.
    QVERIFY(!SkinComponent::isSkinned(fixture.window.get()));
    QVERIFY(!SkinComponent::isSkinned(fixture.button));

    // Everything keeps working.
    int clicks = 0;
    QObject::connect(fixture.button, &QPushButton::clicked, fixture.window.get(), [&clicks] { ++clicks; });
    QTest::mouseClick(fixture.button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestSkin::otherWindowsAndMessageBoxes()
{
    Fixture owner;
    SkinComponent skin(owner.window.get());
    owner.show();

    // Made after the component and not its owner, so only a skin that covers the whole application
    // reaches it.
    Fixture other;
    other.show();
    QVERIFY(SkinComponent::isSkinned(other.window.get()));
    QVERIFY(SkinComponent::isSkinned(other.button));

    // The error box of a handler that throws is skinned too, OK button
    // included, and in the skin's colours.
    bool boxSkinned = false;
    bool okSkinned = false;
    QColor boxFace;
    // Queued before the box exists. It runs from the box's own event loop, since the test itself
    // is held inside runHandler until the box closes.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // With no message box open the flags stay false, and the checks after runHandler fail.
        if (!box)
            return;
        boxSkinned = SkinComponent::isSkinned(box);
        okSkinned = box->button(QMessageBox::Ok) && SkinComponent::isSkinned(box->button(QMessageBox::Ok));
        boxFace = box->grab().toImage().pixelColor(2, 2);
        // Without this the box would stay open and runHandler would not return.
        box->accept();
    });
    runHandler([] { throw std::runtime_error("skinned error box"); });
    QVERIFY(boxSkinned);
    QVERIFY(okSkinned);
    QCOMPARE(boxFace, skin.skin().palette.color(QPalette::Window));
}

void TestSkin::onlyThisForm()
{
    Fixture owner;
    // The null array stands where damagedStream passes its streams, and yet the skin is expected
    // to be active, so a null stream must not be taken for a damaged one.
    SkinComponent skin(owner.window.get(), QByteArray(), SkinComponent::sfOnlyThisForm);
    owner.show();
    Fixture other;
    other.show();
    QVERIFY(SkinComponent::isSkinned(owner.window.get()));
    QVERIFY(SkinComponent::isSkinned(owner.button));
    // The tag also holds inside the one form that is skinned.
    QVERIFY(!SkinComponent::isSkinned(owner.taggedButton));
    QVERIFY(!SkinComponent::isSkinned(other.window.get()));
    QVERIFY(!SkinComponent::isSkinned(other.button));
}

void TestSkin::disableTag()
{
    // Read before the component is made; afterwards the application's own palette and style are
    // the skin's.
    const QPalette desktopPalette = QApplication::palette();
    const QString desktopStyle = QApplication::style()->name();
    Fixture fixture;
    SkinComponent skin(fixture.window.get());
    fixture.show();
    QVERIFY(SkinComponent::isSkinned(fixture.button));
    QVERIFY(!SkinComponent::isSkinned(fixture.taggedButton));
    QCOMPARE(fixture.taggedButton->style()->name(), desktopStyle);
    QCOMPARE(fixture.taggedButton->palette(), desktopPalette);
    QCOMPARE(fixture.button->palette(), skin.skin().palette);
    // A tagged list keeps its scroll bars in the desktop's look as well.
    QVERIFY(!SkinComponent::isSkinned(fixture.taggedList->verticalScrollBar()));
    QCOMPARE(fixture.taggedList->verticalScrollBar()->palette(), desktopPalette);
}

void TestSkin::taggedWindowIsLeftAlone()
{
    const QPalette desktopPalette = QApplication::palette();
    Fixture owner;
    SkinComponent skin(owner.window.get());
    owner.show();

    Fixture tagged;
    // Only the window gets this tag. The button and the label have none, so they can be exempt
    // only through the window they stand in.
    tagged.window->setProperty("Tag", 99);
    tagged.show();
    QVERIFY(!SkinComponent::isSkinned(tagged.window.get()));
    QVERIFY(!SkinComponent::isSkinned(tagged.button));
    QVERIFY(!SkinComponent::isSkinned(tagged.label));
    QCOMPARE(tagged.label->palette(), desktopPalette);
}

// With the component gone the application's look is the desktop's again.
void TestSkin::desktopLookComesBack_data()
{
    QTest::addColumn<int>("components");
    QTest::addColumn<bool>("firstGoesFirst");
    QTest::newRow("one") << 1 << true;
    QTest::newRow("two, the first goes first") << 2 << true;
    QTest::newRow("two, the last goes first") << 2 << false;
    QTest::newRow("three, the first goes first") << 3 << true;
}

// The desktop's look comes back when the last skin component goes, however
// many were alive at once and in whichever order they go; until then the
// skin stays.
void TestSkin::desktopLookComesBack()
{
    QFETCH(int, components);
    QFETCH(bool, firstGoesFirst);
    const QPalette desktopPalette = QApplication::palette();
    const QString desktopStyle = QApplication::style()->name();
    // Two empty names would be equal, and the comparison at the end would then pass whatever style
    // was left.
    QVERIFY(!desktopStyle.isEmpty());
    {
        QWidget owner;
        std::vector<std::unique_ptr<SkinComponent>> skins;
        for (int i = 0; i < components; ++i)
            skins.push_back(std::make_unique<SkinComponent>(&owner));
        QVERIFY(SkinComponent::isSkinned(&owner));
        // The loop below takes components from the front, so reversing the list makes the last one
        // built go first.
        if (!firstGoesFirst)
            std::reverse(skins.begin(), skins.end());
        // Stops with one component left, which goes when the scope ends. With three, two are
        // erased here, and after each the skin must still be on.
        while (skins.size() > 1) {
            skins.erase(skins.begin());
            QVERIFY(SkinComponent::isSkinned(&owner));
            QVERIFY(qobject_cast<const SkinStyle *>(QApplication::style()));
        }
    }
    // Reached only after the vector and its last component are gone, so this sees what the final
    // destructor put back.
    QCOMPARE(QApplication::style()->name(), desktopStyle);
    QCOMPARE(QApplication::palette(), desktopPalette);
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestSkin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skin.moc"
