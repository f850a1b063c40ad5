#pragma once

#include "design.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

// The window's design in Qt's types: the shared design (design.h), whose
// comments say what each value is, converted in this one place, with the
// colour and font decisions that depend on the platform. Nothing else in the
// window holds a number of the design.
namespace WindowDesign {

using Design::Twips;
using Design::twipsPerPixel;
using Design::slotHeight;
using Design::clientArea;
using Design::Label1;
using Design::Frame1;
using Design::Option1;
using Design::Frame2;
using Design::Option2;
using Design::Text1;
using Design::frameBorderTop;
using Design::atSlot;
using Design::Group;
using Design::FocusStop;
using Design::focusOrder;

// 96 logical pixels an inch: Qt scales logical pixels to the screen, so
// this one conversion serves every scale factor. Shrunk (setShrink), each
// edge is rounded to its own pixel, so that neighbours neither overlap nor
// part.
QRect toPixels(const Twips &twips);

// The design's size in logical pixels: 1 as designed; below 1 on a screen
// too small for it (ScreenFit). Set before the window and its font are made.
void setShrink(double factor);

// 1 where the window's client area fits the room the screen leaves (in
// logical pixels at the platform's scale); otherwise the largest factor
// below 1 by which the design or that scale can be multiplied for it to fit
// whole.
double fittingScale(const QSize &available);

constexpr QColor toColour(Design::Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

inline constexpr QColor windowColour = toColour(Design::windowColour);
inline constexpr QColor labelColour = toColour(Design::labelColour);
inline constexpr QColor roadFrameColour = toColour(Design::roadFrameColour);
inline constexpr QColor roadButtonColour = toColour(Design::roadButtonColour);
inline constexpr QColor sectionFrameColour = toColour(Design::sectionFrameColour);
inline constexpr QColor sectionButtonColour = toColour(Design::sectionButtonColour);

// The platform's text colour where it reads on a fixed background at 3 : 1
// or better; otherwise black or white, whichever reads better. A dark or
// high-contrast colour scheme brings light text, which the fixed light
// backgrounds would leave unreadable.
QColor readableText(const QColor &platformText, const QColor &background);

// Times New Roman 12 pt where it is installed; elsewhere Liberation Serif,
// the serif face with the same metrics, which has Cyrillic too, its regular
// and bold faces from one version. The window's layout is fixed, and a wider
// face would cut its captions.
QFont font();

// The design's texts of the same names.
QString windowTitle();
QString labelCaption();
QString roadFrameCaption();
QString sectionFrameCaption();
QString taskStatement();
QString descriptionBoxName();

} // namespace WindowDesign
