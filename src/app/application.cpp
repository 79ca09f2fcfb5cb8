// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "application.h"

#include "chinesefont.h"
#include "qtwords.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QString messageOf(const std::exception &error)
{
    QString message = QString::fromUtf8(error.what());
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception &inner) {
        const QString innerMessage = messageOf(inner);
        if (!innerMessage.isEmpty())
            message = innerMessage;
    } catch (...) {
    }
    return message;
}

} // namespace

QIcon applicationIcon(bool everySize)
{
    QIcon icon;
    if (!everySize) {
        // The 32-pixel image as raw bytes: decoding a PNG would first have Qt
        // look through every image plug-in installed.
        QFile raw(QStringLiteral(":/icons/tirmuna-32.rgba"));
        const QByteArray pixels = raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray();
        if (pixels.size() == 32 * 32 * 4) {
            const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), 32, 32, QImage::Format_RGBA8888);
            icon.addPixmap(QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        }
        return icon;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tirmuna-%1.png").arg(size), QSize(size, size));
    return icon;
}

QString applicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showException(const std::exception_ptr &error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return;
    } catch (const std::exception &e) {
        message = messageOf(e);
    } catch (...) {
        message = QStringLiteral("未知错误");
    }

    QMessageBox box(QMessageBox::Critical, applicationTitle(QCoreApplication::applicationFilePath()),
                    errorBoxText(message), QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    // Qt sizes the box to its text alone, and a short message leaves a frame
    // too narrow for its title: make room for the title beside the frame's
    // icon and buttons.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const int titleWidth = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle());
        label->setMinimumWidth(qMax(titleWidth + 160, 240));
    }
    box.exec();
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // On Windows the platform plugin has now initialised OLE for this thread
    // (single-threaded apartment, for the shell and the clipboard) and
    // releases it when the application object goes.

    // The application icon, for the window and its task-bar entry. Each size
    // is decoded when added, so the window starts with the 32-pixel one and
    // the others follow its first frame (see run()).
    setWindowIcon(applicationIcon(false));
    m_chineseFaceMissing = applyChineseFace().isEmpty();
    // The whole program speaks Chinese, whatever the locale: Qt's own words
    // (context menus, the error box's button) too. Without the file Qt's
    // English stays.
    auto *qtWords = new QTranslator(this);
    if (loadQtChineseWords(*qtWords))
        installTranslator(qtWords);
    else
        delete qtWords;
    // Lets Wayland desktops match the window with its menu entry and icon.
    setDesktopFileName(QStringLiteral(TIRMUNA_APP_ID));
}

Application::~Application()
{
    // The main window goes with the application object.
    delete m_mainWindow;
}

void Application::initialize()
{
    // The main window has its own task-bar entry on every Qt platform, and
    // closing it ends the program.
    setQuitOnLastWindowClosed(true);
}

int Application::run()
{
    if (m_mainWindow) {
        m_mainWindow->installEventFilter(this);
        m_mainWindow->show();
    }
    if (m_chineseFaceMissing)
        warnOfMissingChineseFace();
    return exec();
}

void Application::warnOfMissingChineseFace()
{
    const QString notice = missingChineseFaceNotice();
    fprintf(stderr, "tirmuna: %s\n", qPrintable(QString(notice).replace(u'\n', u"\ntirmuna: "_s)));
    fflush(stderr);
    // Window-modal and not waited for: the program runs on behind it. Its
    // button says OK itself, since Qt's Chinese word for it would be boxes.
    auto *box = new QMessageBox(QMessageBox::Warning, u"Tirmuna"_s, notice, QMessageBox::NoButton, m_mainWindow);
    box->setObjectName(u"MissingFontBox"_s);
    box->addButton(u"OK"_s, QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Paint) {
        m_mainWindow->removeEventFilter(this);
        // Queued, so that the frame being painted reaches the screen first.
        QTimer::singleShot(0, this, [this] { setWindowIcon(applicationIcon(true)); });
    }
    return QApplication::eventFilter(watched, event);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Every handler catches its own, so this one came through Qt's
        // frames, which Qt leaves in a state it does not define: no box, no
        // going on, only the message.
        endOnEscapedException(std::current_exception());
    }
}

void endOnEscapedException(const std::exception_ptr &error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        message = messageOf(e);
    } catch (...) {
        message = QStringLiteral("未知错误");
    }
    // UTF-8 on every platform: a Windows code page may not hold the message's
    // Chinese.
    const QByteArray line = "tirmuna: an error escaped every handler, so the program ends: " + message.toUtf8()
                            + '\n';
    fwrite(line.constData(), 1, size_t(line.size()), stderr);
    fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}
