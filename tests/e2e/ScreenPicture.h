#pragma once

#include <QImage>
#include <QRect>

// What a grabbed picture shows, for assertions that must not depend on
// exact pixels.
namespace ScreenPicture {

// Distinct colours in `region` (every second pixel of every second line).
int distinctColours(const QImage &image, const QRect &region = QRect());

// The share (0 to 1) of sampled pixels of `region` that differ between two
// pictures of the same size by more than a small tolerance: a playing
// video changes between two grabs, a frozen or black one does not.
double changedShare(const QImage &a, const QImage &b, const QRect &region = QRect());

} // namespace ScreenPicture
