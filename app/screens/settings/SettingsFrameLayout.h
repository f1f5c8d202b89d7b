#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The two columns of the settings page for a page width: the sidebar takes
// 26 % of the width within 220..300, a 1-point divider follows and the
// content column takes the rest (never less than 0), inset 18 points on
// each side below 680 points of width and 32 points from there on.
class SettingsFrameLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double pageWidth READ pageWidth WRITE setPageWidth NOTIFY layoutChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(double contentPadding READ contentPadding NOTIFY layoutChanged)

public:
    using QObject::QObject;

    double pageWidth() const { return m_pageWidth; }
    void setPageWidth(double width);

    double sidebarWidth() const { return sidebarWidthFor(m_pageWidth); }
    double contentWidth() const { return contentWidthFor(m_pageWidth); }
    double contentPadding() const { return contentPaddingFor(contentWidth()); }

    static double sidebarWidthFor(double pageWidth);
    static double contentWidthFor(double pageWidth);
    static double contentPaddingFor(double contentWidth);

signals:
    void layoutChanged();

private:
    double m_pageWidth = 0;
};
