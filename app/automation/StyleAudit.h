#pragma once

#include <QJsonArray>
#include <QString>

class QQuickWindow;

// What a window shows that our look does not allow: items drawn by a stock
// Qt Quick Controls style (made by one of Qt's style files rather than by
// ours or by a view of the application), and popups that reach outside the
// window. Only what is on screen counts: visible, not fully transparent,
// not empty.
class StyleAudit
{
public:
    explicit StyleAudit(QQuickWindow *window);

    // One object per item: "file" (the stock style file that made it),
    // "type", "control" (the nearest named item above it), x, y, width,
    // height in the window.
    QJsonArray stockItems() const;
    // One object per open popup: "popup" (its objectName or type), x, y,
    // width, height in the window, and the window's "windowWidth" and
    // "windowHeight".
    QJsonArray popupsOutside() const;
    // The objectNames (or types) of the popups still coming in or going
    // out: shown but not settled open. Their place and look are not yet
    // what the user will see.
    QJsonArray popupsMoving() const;

    // Whether `url` (a QML file's address) is one of a stock style's files.
    static bool isStockStyleFile(const QString &url);

private:
    QQuickWindow *m_window;
};
