/*
 * Turns a page width into the sidebar width, content width and content padding, and tells bindings
 * only when that width actually changes.
 */
#include "SettingsFrameLayout.h"

#include <algorithm>

void SettingsFrameLayout::setPageWidth(double width)
{
    if (width == m_pageWidth)
        return;
    m_pageWidth = width;
    emit layoutChanged();
}

double SettingsFrameLayout::sidebarWidthFor(double pageWidth)
{
    // Example: a width of 1000 gives 260, 600 gives 220 and 1500 gives 300.
    return std::min(std::max(0.26 * pageWidth, 220.0), 300.0);
}

double SettingsFrameLayout::contentWidthFor(double pageWidth)
{
    return std::max(pageWidth - sidebarWidthFor(pageWidth) - 1.0, 0.0);
}

double SettingsFrameLayout::contentPaddingFor(double contentWidth)
{
    return contentWidth < 680.0 ? 18.0 : 32.0;
}
