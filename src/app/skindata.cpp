#include "skindata.h"

#include "skinpackage.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const char SkinnedControl[] = "skin";
const char SkinnedWindow[] = "skinWindow";

// Parts of a compound control (the scroll bars of a list, the tab bar of a
// page control) look like the control they belong to.
const QWidget *ownerOf(const QWidget *control)
{
    if (qobject_cast<const QScrollBar *>(control)) {
        for (const QWidget *w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea *>(w))
                return w;
        }
    }
    if (qobject_cast<const QTabBar *>(control)) {
        if (auto *pages = qobject_cast<const QTabWidget *>(control->parentWidget()))
            return pages;
    }
    return nullptr;
}

bool isSkinnableWindow(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

QString TSkinData::storedSkinPath()
{
    return u":/skins/celadon.skin"_s;
}

TSkinData::TSkinData(QWidget *owner, const QByteArray &stream, SkinFormType formType)
    : QObject(owner)
    , m_owner(owner)
    , m_formType(formType)
    , m_options(xoPreview | xoToolbarBK | xoCaptionButtonHint)
{
    // Every kind but menu items and report previews.
    m_controls = SkinControls(xcMainMenu | xcPopupMenu | xcToolbar | xcControlbar | xcCombo | xcCheckBox
                              | xcRadioButton | xcProgress | xcScrollbar | xcEdit | xcButton | xcBitBtn
                              | xcSpeedButton | xcSpin | xcPanel | xcGroupBox | xcStatusBar | xcTab
                              | xcTrackBar | xcSystemMenu);

    QByteArray data = stream;
    if (data.isNull()) {
        QFile stored(storedSkinPath());
        if (stored.open(QIODevice::ReadOnly))
            data = stored.readAll();
    }
    m_active = load(data);
    if (m_active)
        qApp->installEventFilter(this);
}

TSkinData::~TSkinData()
{
    qApp->removeEventFilter(this);
}

bool TSkinData::load(const QByteArray &stream)
{
    // A damaged, oversized or unusable skin switches skinning off without a
    // word, not even on stderr.
    const QByteArray package = SkinPackage::unpack(stream);
    if (package.isNull())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(package, &error);
    const QJsonObject skin = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject() || skin.value(u"format"_s).toInt() != 1)
        return false;
    const QString styleSheet = skin.value(u"styleSheet"_s).toString();
    if (!SkinPackage::sheetProblem(styleSheet).isEmpty())
        return false;
    m_styleSheet = styleSheet;
    m_skinName = skin.value(u"name"_s).toString();
    return true;
}

int TSkinData::tagOf(const QObject *object)
{
    return object->property("Tag").toInt();
}

bool TSkinData::isSkinned(const QWidget *widget)
{
    return widget->property(widget->isWindow() ? SkinnedWindow : SkinnedControl).toBool();
}

bool TSkinData::eventFilter(QObject *watched, QEvent *event)
{
    // Shown comes just before activation and before the first paint, so a
    // window never flashes in the desktop's look first.
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (isSkinnableWindow(window) && !m_seenWindows.contains(window)) {
            m_seenWindows.insert(window);
            connect(window, &QObject::destroyed, this, [this, window] { m_seenWindows.remove(window); });
            skinWindow(window);
        }
    }
    return false;
}

void TSkinData::skinWindow(QWidget *window)
{
    if (m_formType == sfOnlyThisForm && window != m_owner)
        return;
    if (tagOf(window) == DisableTag())
        return;
    if (!m_options.testFlag(xoPreview)
        && QString::fromLatin1(window->metaObject()->className()).contains(u"preview"_s, Qt::CaseInsensitive))
        return;

    window->setProperty(SkinnedWindow, true);
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->window() == window && !keepsSystemLook(control) && (kindOf(control) & m_controls))
            control->setProperty(SkinnedControl, true);
    }
    // Appended, so the skin's rules win over the window's own at equal weight.
    window->setStyleSheet(window->styleSheet() + u'\n' + m_styleSheet);
}

bool TSkinData::keepsSystemLook(const QWidget *control) const
{
    if (tagOf(control) == DisableTag())
        return true;
    const QWidget *owner = ownerOf(control);
    return owner && tagOf(owner) == DisableTag();
}

TSkinData::SkinControls TSkinData::kindOf(const QWidget *control) const
{
    if (qobject_cast<const QScrollBar *>(control))
        return xcScrollbar;
    if (qobject_cast<const QPushButton *>(control))
        return xcButton;
    if (qobject_cast<const QToolButton *>(control))
        return xcSpeedButton;
    if (qobject_cast<const QCheckBox *>(control))
        return xcCheckBox;
    if (qobject_cast<const QRadioButton *>(control))
        return xcRadioButton;
    if (qobject_cast<const QComboBox *>(control))
        return xcCombo;
    if (qobject_cast<const QAbstractSpinBox *>(control))
        return xcSpin;
    // A line edit inside a query box or spin box is part of that control.
    if (qobject_cast<const QLineEdit *>(control))
        return control->parentWidget() && (qobject_cast<QComboBox *>(control->parentWidget())
                                           || qobject_cast<QAbstractSpinBox *>(control->parentWidget()))
                   ? SkinControls()
                   : SkinControls(xcEdit);
    if (qobject_cast<const QGroupBox *>(control))
        return xcGroupBox;
    if (qobject_cast<const QStatusBar *>(control))
        return xcStatusBar;
    if (qobject_cast<const QTabWidget *>(control) || qobject_cast<const QTabBar *>(control))
        return xcTab;
    if (qobject_cast<const QProgressBar *>(control))
        return xcProgress;
    if (qobject_cast<const QSlider *>(control))
        return xcTrackBar;
    if (qobject_cast<const QMenuBar *>(control))
        return xcMainMenu;
    if (qobject_cast<const QMenu *>(control))
        return xcPopupMenu;
    if (qobject_cast<const QToolBar *>(control))
        return xcToolbar;
    return {};
}
