// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// A bait Qt platform plugin: the metadata of the real Windows one (key
// "windows") and of one named "bait", so that Qt would choose it from any
// folder it was told to look in. Loading it leaves a file beside it (bait.cpp).
#include <QObject>
#include <QtPlugin>

class BaitPlatform final : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "baitplatform.json")
};

#include "baitplatform.moc"
