#include "app/fonts.h"

namespace tardimancer::app {
namespace {

QFont Face(const char* family, QFont::StyleHint hint, int pixel_size, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

constexpr int kTextPixels = 13;

}  // namespace

QFont WindowFont() {
    return Face("Liberation Sans", QFont::SansSerif, kTextPixels, false);
}

QFont CaptionFont(int pixel_size) {
    return Face("Liberation Sans", QFont::SansSerif, pixel_size, true);
}

QFont CycleFieldFont() {
    return Face("Liberation Serif", QFont::Serif, kTextPixels, true);
}

QFont MemoFont() {
    QFont font = Face("Liberation Mono", QFont::Monospace, kTextPixels, false);
    font.setFixedPitch(true);
    return font;
}

}  // namespace tardimancer::app
