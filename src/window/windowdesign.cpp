#include "windowdesign.h"

#include <QFontDatabase>

namespace WindowDesign {

QRect toPixels(const Twips &twips)
{
    return QRect(twips.left / twipsPerPixel, twips.top / twipsPerPixel,
                 twips.width / twipsPerPixel, twips.height / twipsPerPixel);
}

Twips atSlot(const Twips &button, int slot)
{
    return Twips{button.left, slotHeight * slot, button.width, button.height};
}

QFont font()
{
    // Naming one family that is installed spares Qt the search for a
    // substitute of a missing one, a costly part of start-up.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Times New Roman"))
                                      ? QStringLiteral("Times New Roman")
                                      : QStringLiteral("Liberation Serif");
    QFont font(family, 12, QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QString windowTitle()
{
    return QStringLiteral("www.verdolina.example Вердолина");
}

QString labelCaption()
{
    return QStringLiteral("Тралмира");
}

QString roadFrameCaption()
{
    return QStringLiteral("Магистрала");
}

QString sectionFrameCaption()
{
    return QStringLiteral("Преминава през градовете");
}

QString taskStatement()
{
    return QStringLiteral(
        "Системата на европейските пътища представлява мрежа, \r\n"
        "покриваща Европа и части от Азия и Африка. Номерирането на \r\n"
        "съставящите я пътищата се координира от Икономическата \r\n"
        "комисия на ООН.\r\n"
        "Да се състави проект, чрез което се осъществяват \r\n"
        "междупредметни връзки География и Информатика.\r\n"
        "Тема на проекта: Тралмира.\r\n"
        "Имената на отделните пътища и градовете от България, през \r\n"
        "които преминават  да се представят като две отделни групи \r\n"
        "радиобутони. Във всяка група имената (номер на път и градове) \r\n"
        "да са подредени азбучно.\r\n"
        "При събитие On-Click в едната група се активира и съответния \r\n"
        "радиобутон от другата група.\r\n");
}

} // namespace WindowDesign
