#include "windowdesign.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace WindowDesign {

namespace {

double shrink = 1.0;

} // namespace

void setShrink(double factor)
{
    shrink = factor;
}

QRect toPixels(const Twips &twips)
{
    if (shrink != 1.0) {
        const auto at = [](int position) {
            return static_cast<int>(std::lround(position * shrink / twipsPerPixel));
        };
        const int left = at(twips.left);
        const int top = at(twips.top);
        return QRect(left, top, at(twips.left + twips.width) - left,
                     at(twips.top + twips.height) - top);
    }
    return QRect(twips.left / twipsPerPixel, twips.top / twipsPerPixel,
                 twips.width / twipsPerPixel, twips.height / twipsPerPixel);
}

double fittingScale(const QSize &available)
{
    const QSize designed = toPixels(clientArea).size();
    if (designed.width() <= available.width() && designed.height() <= available.height())
        return 1.0;
    return std::min(static_cast<double>(available.width()) / designed.width(),
                    static_cast<double>(available.height()) / designed.height());
}

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double luminance(const QColor &colour)
{
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

// The contrast of two colours as the Web Content Accessibility Guidelines
// measure it: 1 (none) to 21 (black on white).
double contrastRatio(const QColor &one, const QColor &other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Where one version of Liberation Serif lies whole: the copy that comes with
// the program, beside it (Windows, the build tree), in the installed data
// folder or in the macOS bundle's resources; or Debian's fonts-liberation2,
// which may stand beside the older fonts-liberation.
QStringList serifFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList folders{program.filePath(QStringLiteral("fonts")),
                        program.filePath(QStringLiteral("../share/tralmira/fonts")),
                        program.filePath(QStringLiteral("../Resources/fonts"))};
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                         QStringLiteral("fonts/truetype/liberation2"),
                                         QStandardPaths::LocateDirectory);
    return folders;
}

// Registered after the system's fonts, the regular and bold faces of one
// folder stand for the family, whatever other versions of it are installed:
// Qt would otherwise take each face from whichever version it met last.
QString loadOneSerif()
{
    for (const QString &folder : serifFolders()) {
        const QDir fonts(folder);
        const int regular = QFontDatabase::addApplicationFont(
            fonts.filePath(QStringLiteral("LiberationSerif-Regular.ttf")));
        if (regular < 0)
            continue;
        QFontDatabase::addApplicationFont(fonts.filePath(QStringLiteral("LiberationSerif-Bold.ttf")));
        const QStringList families = QFontDatabase::applicationFontFamilies(regular);
        if (!families.isEmpty())
            return families.first();
    }
    return QStringLiteral("Liberation Serif");
}

// Times New Roman where it is installed; looked up as the installed families
// are named, since hasFamily() would first ask fontconfig for each name's
// aliases.
QString serifFamily()
{
    const QString designed = fromUtf8(Design::fontFamily);
    if (QFontDatabase::families().contains(designed, Qt::CaseInsensitive))
        return designed;
    return loadOneSerif();
}

} // namespace

QColor readableText(const QColor &platformText, const QColor &background)
{
    constexpr double readable = 3.0;
    if (contrastRatio(platformText, background) >= readable)
        return platformText;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QFont font()
{
    static const QString family = serifFamily();
    QFont font(family, Design::fontPoints, QFont::Normal);
    // Shrunk, on a whole pixel size below the shrunk one: hinted to
    // fractional sizes the face grows wider than the rows, and would cut the
    // longest caption, bold.
    if (shrink != 1.0)
        font.setPixelSize(static_cast<int>(std::floor(Design::fontPoints * 96.0 / 72.0 * shrink)));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QString windowTitle()
{
    return fromUtf8(Design::windowTitle);
}

QString labelCaption()
{
    return fromUtf8(Design::labelCaption);
}

QString roadFrameCaption()
{
    return fromUtf8(Design::roadFrameCaption);
}

QString sectionFrameCaption()
{
    return fromUtf8(Design::sectionFrameCaption);
}

QString taskStatement()
{
    return fromUtf8(Design::taskStatement);
}

QString descriptionBoxName()
{
    return fromUtf8(Design::descriptionBoxName);
}

} // namespace WindowDesign
